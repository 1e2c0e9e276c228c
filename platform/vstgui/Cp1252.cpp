/*
 * Converts text between Windows-1252 and UTF-8 with iconv, replacing what cannot be converted by
 * '?'. A single character is converted by first encoding it as UTF-8 and converting that.
 */
#include "Cp1252.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Converts with iconv; an input sequence it cannot convert (undefined,
// invalid or incomplete) is skipped, by one byte or one UTF-8 character,
// and replaced by '?'.
std::string convert(const char* to, const char* from, std::string_view text, bool fromUtf8)
{
    std::string out;
    iconv_t cd = iconv_open(to, from);
    // If iconv cannot open the conversion the result is empty.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return out;
    out.reserve(text.size() * 2);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* at = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &at, &outLeft);
        out.append(buffer, at);
        // Success, or a full buffer (E2BIG), simply loops for the next 256-byte chunk; any other
        // error means the input at in cannot be converted.
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        std::size_t skip = 1;
        // From UTF-8, continuation bytes (10xxxxxx) after the bad byte are skipped too, so one bad
        // character gives one '?'.
        if (fromUtf8) {
            while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80)
                ++skip;
        }
        in += skip;
        inLeft -= skip;
        out += '?';
    }
    iconv_close(cd);
    return out;
}

// Encodes by range into one to four bytes; values of 0x110000 and above give an empty string.
std::string utf8Of(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view text)
{
    return convert("UTF-8", "WINDOWS-1252", text, false);
}

std::string utf8ToCp1252(std::string_view text)
{
    return convert("WINDOWS-1252", "UTF-8", text, true);
}

char codePointToCp1252(char32_t codePoint)
{
    const std::string converted = utf8ToCp1252(utf8Of(codePoint));
    // Anything other than exactly one resulting byte, an empty conversion included, yields '?'.
    return converted.size() == 1 ? converted[0] : '?';
}
