/*
 * Implements TStr over a std::string. Every step that builds new text goes through Guarded, so
 * running out of memory shows the report and leaves an empty text. Formatting and number parsing
 * run inside a TCLocaleScope.
 */
#include "TStr.h"

#include "OutOfMemory.h"
#include "TCLocaleScope.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Runs build, which answers the new text. When memory runs out the report is
// shown and the answer is the empty string.
template <class Build> std::string Guarded(Build build)
{
    try {
        return build();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return {};
    }
}

std::string FormatList(const char* format, va_list args)
{
    TCLocaleScope cLocale;
    // vsnprintf uses up a va_list, so the measuring pass works on a copy and args stays fresh for
    // the second pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative length, which is a formatting error, and an empty result both give the empty
    // text.
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    // The size passed is length + 1 because vsnprintf also writes the terminating NUL.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

}  // namespace

TStr::TStr(std::string text) : text_(std::move(text)) { }

TStr::TStr(const char* text)
{
    Assign(text);
}

TStr::TStr(const TStr& other)
{
    Set(other.Text(), other.text_.size());
}

TStr& TStr::operator=(const TStr& other)
{
    if (this != &other)
        Set(other.Text(), other.text_.size());
    return *this;
}

TStr TStr::FromText(const char* text)
{
    return TStr(text);
}

void TStr::Set(const char* text, std::size_t length)
{
    text_ = Guarded([&] { return std::string(text, length); });
}

void TStr::Assign(const char* text)
{
    Set(text ? text : "", text ? std::strlen(text) : 0);
}

void TStr::AssignBuffer(const char* text, int size)
{
    // A size of 1 or less gives room 0 and an empty text; a size of 5 copies at most 4 characters.
    const std::size_t room = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
    Set(text, text ? strnlen(text, room) : 0);
}

int TStr::Find(const TStr& pattern) const
{
    const char* found = std::strstr(Text(), pattern.Text());
    return found ? static_cast<int>(found - Text()) : -1;
}

int TStr::FindChar(char c, int first) const
{
    const char* found = first ? std::strchr(Text(), c) : std::strrchr(Text(), c);
    return found ? static_cast<int>(found - Text()) : -1;
}

TStr TStr::Substring(int start, int count) const
{
    if (start < 0 || start >= Length() || count <= 0)
        return TStr();
    // For "abcdef", start 4 and count kRest, taken is the smaller of kRest and 2, so the answer is
    // "ef".
    const int taken = count < Length() - start ? count : Length() - start;
    return TStr(
        Guarded([&] { return text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(taken)); }));
}

TStr& TStr::operator+=(const TStr& other)
{
    text_ = Guarded([&] { return text_ + other.text_; });
    return *this;
}

TStr operator+(const TStr& a, const TStr& b)
{
    TStr sum(a);
    sum += b;
    return sum;
}

TStr TStr::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TStr result(Guarded([&] { return FormatList(format, args); }));
    va_end(args);
    return result;
}

void TStr::SetFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    text_ = Guarded([&] { return FormatList(format, args); });
    va_end(args);
}

void TStr::ToLower()
{
    for (char& c : text_)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

int TStr::ReplaceChar(char from, char to)
{
    for (char& c : text_)
        if (c == from)
            c = to;
    // When to is NUL the text is cut at its first NUL, keeping the rule that a text ends there;
    // the answer is the new length.
    text_.resize(std::strlen(text_.c_str()));
    return Length();
}

void TStr::ReplaceAll(const TStr& pattern, const TStr& replacement)
{
    if (pattern.IsEmpty() || Find(pattern) < 0)
        return;
    text_ = Guarded([&] {
        std::string result;
        std::size_t from = 0;
        // from moves past each match, so text brought in by replacement is never searched.
        for (std::size_t at; (at = text_.find(pattern.text_, from)) != std::string::npos;
             from = at + pattern.text_.size())
            result.append(text_, from, at - from).append(replacement.text_);
        return result.append(text_, from);
    });
}

TStr TStr::PopLine(int width)
{
    const int newline = FindChar('\n', 1);
    int end = newline >= 0 ? newline : Length();
    int next = end + 1;
    // For "hello world foo" and width 8 there is no newline, so end is 15; the last blank at or
    // before index 7 is at 5, giving the line "hello" and the rest "world foo". Without a blank,
    // "abcdefghij" and width 4 give "abcd" and keep "efghij", because next equals width.
    if (width > 0 && end > width) {
        const std::size_t blank = text_.rfind(' ', static_cast<std::size_t>(width - 1));
        end = blank != std::string::npos ? static_cast<int>(blank) : width;
        next = blank != std::string::npos ? end + 1 : width;
    }
    TStr line = Substring(0, end);
    *this = Substring(next, kRest);
    return line;
}

TStr TStr::ParseInt(int& out) const
{
    TCLocaleScope cLocale;
    char* end = nullptr;
    const long value = std::strtol(Text(), &end, 10);
    // strtol answers a long, which can be wider than int, so the value is clamped to the int
    // range.
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    // end points at the first character not converted, which is the start of the text when nothing
    // converts.
    return TStr(end);
}

TStr TStr::ParseFloat(float& out) const
{
    TCLocaleScope cLocale;
    char* end = nullptr;
    out = std::strtof(Text(), &end);
    return TStr(end);
}
