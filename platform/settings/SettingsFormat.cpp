#include "SettingsFormat.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace settings {

namespace {

const char kHeader[] = "Q9 settings 1\n";

char Lower(char c)
{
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

std::string Serialise(const Values& values)
{
    std::string out = kHeader;
    for (const auto& [name, value] : values) {
        out += value.type == Type::Int32 ? "i " : "s ";
        Escape(name, out);
        out += '\t';
        if (value.type == Type::Int32)
            out += std::to_string(value.number);
        else
            Escape(value.text, out);
        out += '\n';
    }
    return out;
}

std::optional<Values> Parse(const std::string& text)
{
    const std::string_view header(kHeader);
    if (text.compare(0, header.size(), header) != 0)
        return std::nullopt;
    Values values;
    for (std::size_t at = header.size(); at < text.size();) {
        const std::size_t newline = text.find('\n', at);
        if (newline == std::string::npos)
            return std::nullopt;
        const std::string_view line(text.data() + at, newline - at);
        at = newline + 1;
        const std::size_t tab = line.find('\t');
        if (line.size() < 2 || line[1] != ' ' || tab == std::string_view::npos)
            return std::nullopt;
        const auto name = Unescape(line.substr(2, tab - 2));
        const auto raw = Unescape(line.substr(tab + 1));
        if (!name || !raw)
            return std::nullopt;
        auto value = ParseValue(line[0], *raw);
        if (!value || !values.emplace(*name, std::move(*value)).second)
            return std::nullopt;
    }
    return values;
}

}  // namespace settings
