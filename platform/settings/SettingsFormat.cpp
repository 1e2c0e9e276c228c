/*
 * Turns a Document into settings text and back. Serialise writes the header, then each value in
 * CaseLess order with names and strings escaped, then the kept lines. Parse checks the header,
 * splits lines with NextLine and hands each to Take, which unescapes, parses and inserts it.
 */
#include "SettingsFormat.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace settings {

namespace {

const char kHeader[] = "Q9 settings 1\n";
const char kHeaderStart[] = "Q9 settings ";

char Lower(char c)
{
    // ASCII only: bytes outside A to Z, UTF-8 ones included, stay as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void Escape(const std::string& raw, std::string& out)
{
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
}

std::optional<std::string> Unescape(std::string_view field)
{
    std::string raw;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        // A raw control byte never comes out of Escape, so the field is refused and its line kept.
        if (byte < 0x20 || byte == 0x7f)
            return std::nullopt;
        if (field[i] != '\\') {
            raw += field[i];
        } else if (field.substr(i + 1, 1) == "\\") {
            raw += '\\';
            i += 1;
        } else if (field.substr(i + 1, 1) == "x" && i + 4 <= field.size()) {
            unsigned value = 0;
            const char* first = field.data() + i + 2;
            // Upper and lower case hex both decode; a sign or a lone digit fails the end check.
            const auto [end, error] = std::from_chars(first, first + 2, value, 16);
            if (error != std::errc() || end != first + 2)
                return std::nullopt;
            raw += static_cast<char>(value);
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return raw;
}

std::optional<Value> ParseValue(char type, const std::string& text)
{
    if (type == 's')
        return Value {Type::String, 0, text};
    if (type != 'i')
        return std::nullopt;
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Plain decimal in int32 range only: "+5", "12a" and "3000000000" each fail, and the line is
    // kept.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return Value {Type::Int32, number, {}};
}

}  // namespace

bool CaseLess::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return static_cast<unsigned char>(Lower(a[i])) < static_cast<unsigned char>(Lower(b[i]));
    return a.size() < b.size();
}

std::string Serialise(const Document& document)
{
    std::string out = kHeader;
    for (const auto& [name, value] : document.values) {
        out += value.type == Type::Int32 ? "i " : "s ";
        Escape(name, out);
        out += '\t';
        if (value.type == Type::Int32)
            out += std::to_string(value.number);
        else
            Escape(value.text, out);
        out += '\n';
    }
    // Kept lines follow all values, so an unparsed line moves to the end on the next write.
    for (const std::string& line : document.kept)
        out += line + '\n';
    return out;
}

namespace {

// The next line from at, without its LF and the CRs before it; the last one
// may lack its line end.
std::string_view NextLine(const std::string& text, std::size_t& at)
{
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos)
        end = text.size();
    std::string_view line(text.data() + at, end - at);
    at = end + 1;
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool IsVersion(std::string_view text)
{
    unsigned version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    return error == std::errc() && end == text.data() + text.size() && version >= 1;
}

bool Take(std::string_view line, Values& values)
{
    const std::size_t tab = line.find('\t');
    if (line.size() < 2 || line[1] != ' ' || tab == std::string_view::npos)
        return false;
    // For "i Volume\t42" the tab is at 8, the name is the six bytes from 2, "Volume", and the
    // value text is "42".
    const auto name = Unescape(line.substr(2, tab - 2));
    const auto raw = Unescape(line.substr(tab + 1));
    if (!name || !raw)
        return false;
    auto value = ParseValue(line[0], *raw);
    // A name already taken fails emplace, so only its first line counts and later ones are kept.
    return value && values.emplace(*name, std::move(*value)).second;
}

}  // namespace

std::optional<Document> Parse(const std::string& text)
{
    std::size_t at = 0;
    const std::string_view header = NextLine(text, at);
    const std::string_view start(kHeaderStart);
    // Any version from 1 up passes: "Q9 settings 2" reads, while "Q9 settings 0" or "Q9 settings"
    // alone does not.
    if (header.substr(0, start.size()) != start || !IsVersion(header.substr(start.size())))
        return std::nullopt;
    Document document;
    while (at < text.size()) {
        const std::string_view line = NextLine(text, at);
        // Blank lines are dropped, not kept, so they vanish on the next write.
        if (!line.empty() && !Take(line, document.values))
            document.kept.emplace_back(line);
    }
    return document;
}

}  // namespace settings
