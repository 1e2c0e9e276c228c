#include "ToolkitText.h"

namespace framework {

std::string ChoiceItemText(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '&' || c == '@')
            escaped += {c, c};
        else if (c == '/' || c == '\\' || c == '_')
            escaped += {'\\', c};
        else
            escaped += c;
    }
    return escaped;
}

std::string LabelText(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '@' || c == '&')
            escaped += c;
        escaped += c;
    }
    return escaped;
}

}  // namespace framework

#include <FL/Enumerations.H>
#include <FL/Fl.H>

namespace framework {

int DialogFont()
{
    // Falls back to the default sans face where the font is not installed.
    static const bool named = (Fl::set_font(FL_FREE_FONT, " Nimbus Sans"), true);
    (void)named;
    return FL_FREE_FONT;
}

}  // namespace framework
