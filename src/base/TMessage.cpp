/*
 * Builds the shown text by copying the template byte by byte and expanding "$1" to "$3" from the
 * argument array.
 */
#include "TMessage.h"

#include <string>

TMessage::TMessage(TStr text) : text_(std::move(text)) { }

void TMessage::SetArg(int i, TStr value)
{
    if (i >= 1 && i <= 3)
        args_[i - 1] = std::move(value);
}

void TMessage::SetArgNumber(int i, float value)
{
    SetArg(i, TStr::Format("%.7G", static_cast<double>(value)));
}

TStr TMessage::Compose() const
{
    std::string result;
    const char* text = text_.Text();
    for (int at = 0; at < text_.Length(); ++at) {
        // A "$" not followed by a digit from 1 to 3 is copied as it is, so "$4" and "$$" stay;
        // after an expansion the index also skips the digit.
        if (text[at] != '$' || text[at + 1] < '1' || text[at + 1] > '3') {
            result += text[at];
            continue;
        }
        const TStr& arg = args_[text[at + 1] - '1'];
        for (int i = 0; i < arg.Length(); ++i) {
            const auto byte = static_cast<unsigned char>(arg.Text()[i]);
            // A tab byte (0x09) in an argument, for example, comes out as the four characters
            // "\x09".
            if (byte < 0x20 || byte == 0x7f)
                result += TStr::Format("\\x%02X", byte).Text();
            else
                result += arg.Text()[i];
        }
        ++at;
    }
    return TStr(result.c_str());
}
