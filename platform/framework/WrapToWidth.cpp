/*
 * Each byte joins the pending line; once a new character makes the line wider than width, the part
 * before that character goes out as a finished line.
 */
#include "WrapToWidth.h"

#include <FL/fl_draw.H>

std::string WrapToWidth(const std::string& text, double width)
{
    std::string wrapped, line;
    for (const char c : text) {
        if (c == '\n') {
            wrapped.append(line).push_back('\n');
            line.clear();
            continue;
        }
        line += c;
        if ((c & 0xC0) == 0x80 || line.size() < 2 || fl_width(line.c_str()) <= width)
            continue;
        // The search starts before the new byte, and the space or slash found stays at the end of
        // the line it breaks.
        std::size_t cut = line.find_last_of(" /", line.size() - 2);
        if (cut == std::string::npos) {
            cut = line.size() - 2;
            while (cut > 0 && (line[cut + 1] & 0xC0) == 0x80)
                --cut;
        }
        wrapped.append(line, 0, cut + 1).push_back('\n');
        line.erase(0, cut + 1);
    }
    return wrapped.append(line);
}
