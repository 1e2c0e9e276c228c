/*
 * Tests the TStr string type: building and comparing, substrings with out-of-range arguments,
 * searching, replacing, popping lines at a width, parsing numbers that return the unparsed rest,
 * and formatting long output. Most tests run a table of cases in a loop and print the input when a
 * case fails.
 */
#include "TStr.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(TStr, EmptyAndBuilding)
{
    TStr empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.IsEmpty(), 1);
    EXPECT_STREQ(empty.Text(), "");
    // FromText(nullptr) gives an empty string.
    EXPECT_STREQ(TStr::FromText(nullptr).Text(), "");

    TStr s = TStr::FromText("abc");
    s += TStr();
    EXPECT_STREQ(s.Text(), "abc");
    EXPECT_STREQ((s + TStr("de")).Text(), "abcde");
    EXPECT_EQ(s == TStr("abc"), 1);
    EXPECT_EQ(s != TStr("ABC"), 1);

    TStr copy;
    // A length of 4 keeps only three characters, "abc".
    copy.AssignBuffer("abcdef", 4);
    EXPECT_STREQ(copy.Text(), "abc");
    copy.Assign("x");
    EXPECT_EQ(copy.Length(), 1);

    TStr lower("AbC.WAV");
    lower.ToLower();
    EXPECT_STREQ(lower.Text(), "abc.wav");
    TStr path("a/b/c");
    // The call returns 5, the length of the string, not the 2 characters it replaced.
    EXPECT_EQ(path.ReplaceChar('/', '\\'), 5);
    EXPECT_STREQ(path.Text(), "a\\b\\c");
}

struct SubstringCase {
    const char* text;
    int start;
    int count;
    const char* expected;
};

TEST(TStr, Substring)
{
    // A start at or past the end, a negative start, or a count of zero or less gives an empty
    // result. kRest takes everything up to the end.
    const SubstringCase cases[] = {
        {"abcdef", 2, TStr::kRest, "cdef"},
        {"abc", 4, 10, ""},
        {"abc", 0, 0, ""},
        {"abcdef", 1, 3, "bcd"},
        {"abc", 3, 1, ""},
        {"abc", -1, 2, ""},
        {"abc", 0, -5, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(TStr(c.text).Substring(c.start, c.count).Text(), c.expected) << c.text << " " << c.start;
}

TEST(TStr, FindAndFindChar)
{
    struct Case {
        const char* text;
        char c;
        int first;
        int expected;
    };
    // The flag picks the direction: with 0 the last '.' in "a.b.c" is found at 3, and with 1 the
    // first is found at 1.
    const Case cases[] = {{"a.b.c", '.', 0, 3}, {"a.b.c", '.', 1, 1}, {"abc", '.', 0, -1}, {"abc", '.', 1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(TStr(c.text).FindChar(c.c, c.first), c.expected) << c.text << " " << c.first;
    EXPECT_EQ(TStr("hello").Find(TStr("ll")), 2);
    EXPECT_EQ(TStr("hello").Find(TStr("xy")), -1);
}

TEST(TStr, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* expected;
    };
    // Replacements are not searched again, so "aaa" becomes six a's. An empty pattern changes
    // nothing.
    const Case cases[] = {
        {"a\nb\n", "\n", "\r\n", "a\r\nb\r\n"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"one two one", "one", "", " two "},
    };
    for (const auto& c : cases) {
        TStr s(c.text);
        s.ReplaceAll(TStr(c.pattern), TStr(c.replacement));
        EXPECT_STREQ(s.Text(), c.expected) << c.text;
    }
}

TEST(TStr, PopLine)
{
    struct Case {
        const char* text;
        int width;
        const char* line;
        const char* rest;
    };
    // Width 0 splits only at a newline. With width 10, "hello wonderful world" breaks at the last
    // space that fits and drops that space. With no space within 4, the text is cut at 4. A
    // leading newline gives an empty line.
    const Case cases[] = {
        {"one\ntwo", 0, "one", "two"},
        {"hello wonderful world", 10, "hello", "wonderful world"},
        {"abcdefgh", 4, "abcd", "efgh"},
        {"short", 10, "short", ""},
        {"no newline at all", 0, "no newline at all", ""},
        {"\nnext", 5, "", "next"},
    };
    for (const auto& c : cases) {
        TStr s(c.text);
        EXPECT_STREQ(s.PopLine(c.width).Text(), c.line) << c.text;
        EXPECT_STREQ(s.Text(), c.rest) << c.text;
    }
}

TStr Parse(const TStr& text, int& value)
{
    return text.ParseInt(value);
}

TStr Parse(const TStr& text, float& value)
{
    return text.ParseFloat(value);
}

template <class Number> struct ParseCase {
    const char* text;
    Number value;
    const char* rest;
};

template <class Number, std::size_t N> void CheckParses(const ParseCase<Number> (&cases)[N])
{
    for (const auto& c : cases) {
        // The value starts at 1, so a failed parse that sets 0 differs from one that leaves the
        // value untouched.
        Number value = 1;
        EXPECT_STREQ(Parse(TStr(c.text), value).Text(), c.rest) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(TStr, ParseNumbers)
{
    // Leading spaces are skipped. Values too large for an int saturate at INT_MAX or INT_MIN and
    // consume every digit. With no digits, the value is 0 and the whole text is the rest; "+-3"
    // counts as having none.
    const ParseCase<int> ints[] = {
        {"42 rest", 42, " rest"},
        {"  -7x", -7, "x"},
        {"abc", 0, "abc"},
        {"99999999999", INT_MAX, ""},
        {"-99999999999", INT_MIN, ""},
        {"+-3", 0, "+-3"},
    };
    CheckParses(ints);
    const ParseCase<float> floats[] = {{"2.5x", 2.5f, "x"}, {"abc", 0.0f, "abc"}, {"-1e2 z", -100.0f, " z"}};
    CheckParses(floats);
}

TEST(TStr, FormatBuildsLongResultsWhole)
{
    EXPECT_STREQ(TStr::Format("%d-%s", 12, "ab").Text(), "12-ab");
    const std::string longText(10000, 'q');
    TStr formatted = TStr::Format("<%s>", longText.c_str());
    // 10000 characters plus the two brackets make 10002, so no part of the long result is lost.
    EXPECT_EQ(formatted.Length(), 10002);
    EXPECT_EQ(std::string(formatted.Text()), "<" + longText + ">");

    TStr set("old");
    // SetFormat replaces the old text with the 20000 formatted characters rather than appending to
    // it.
    set.SetFormat("%s%s", longText.c_str(), longText.c_str());
    EXPECT_EQ(set.Length(), 20000);
    EXPECT_EQ(TStr(longText.c_str()).Substring(5000, TStr::kRest).Length(), 5000);
}

}  // namespace
