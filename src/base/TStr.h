#pragma once

#include <string>

// The system's one string type: an 8-bit text that ends at its first NUL,
// copied and passed by value. Bytes are bytes; nothing here knows about
// multi-byte characters. Number conversions and formatting never depend on
// the user's locale.
class TStr {
public:
    // Stands for "the rest of the text" wherever a count is asked for.
    static constexpr int kRest = 0x3fffffff;

    TStr() = default;
    TStr(const char* text);
    TStr(const TStr& other);
    TStr(TStr&& other) noexcept = default;
    TStr& operator=(const TStr& other);
    TStr& operator=(TStr&& other) noexcept = default;
    virtual ~TStr() = default;

    static TStr FromText(const char* text);
    void Assign(const char* text);
    // Takes size (length + 1) from another string's buffer; copies up to the
    // first NUL and never more than size - 1 characters.
    void AssignBuffer(const char* text, int size);

    const char* Text() const { return text_.c_str(); }
    int Length() const { return static_cast<int>(text_.size()); }
    int IsEmpty() const { return text_.empty() ? 1 : 0; }
    int operator==(const TStr& other) const { return text_ == other.text_ ? 1 : 0; }
    int operator!=(const TStr& other) const { return text_ != other.text_ ? 1 : 0; }

    // Index of the first occurrence of pattern, or -1.
    int Find(const TStr& pattern) const;
    // Index of the first (first != 0) or the last (first == 0) c, or -1.
    int FindChar(char c, int first) const;
    // count characters from start (fewer when the text ends sooner); kRest
    // takes the rest. Empty when nothing is left.
    TStr Substring(int start, int count) const;

    TStr& operator+=(const TStr& other);

    // printf-style formatting in the "C" locale; the result may be any length.
    static TStr Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void SetFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Lower-cases A to Z only.
    void ToLower();
    // Replaces every from by to; answers the length afterwards.
    int ReplaceChar(char from, char to);
    // Replaces every occurrence of pattern; text brought in by replacement is
    // never searched again. An empty pattern changes nothing.
    void ReplaceAll(const TStr& pattern, const TStr& replacement);
    // Removes and answers the first line; with width > 0 a longer line is
    // broken at its last blank within width characters, or hard at width.
    TStr PopLine(int width);
    // The leading decimal integer (strtol rules, saturated to 32 bits) into
    // out; answers the text after it (the whole text when nothing converts).
    TStr ParseInt(int& out) const;
    // The leading number (strtod rules) into out, 0 when nothing converts;
    // answers the text after it.
    TStr ParseFloat(float& out) const;

private:
    explicit TStr(std::string text);
    void Set(const char* text, std::size_t length);
    static TStr Build(const char* text, std::size_t length);

    std::string text_;
};

TStr operator+(const TStr& a, const TStr& b);
