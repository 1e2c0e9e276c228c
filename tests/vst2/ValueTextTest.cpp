/*
 * Checks two text helpers: float2string writes a value into exactly the given number of
 * characters, cutting digits that do not fit rather than rounding them, so 0.7f shows as 0.699999.
 * copyVstText keeps at most the given count of characters.
 */
#include "VstText.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueText, FillsEightCharactersAndTruncates)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.500000"},
        {0.0f, "0.000000"},
        {1.0f, "1.000000"},
        {0.7f, "0.699999"},
        {0.25f, "0.250000"},
        {-0.25f, "-0.25000"},
        {123.456f, "123.4560"},
        {1234567.0f, "1234567."},
        {-123456.0f, "-123456."},
        {12345678.0f, "Huge!"},
        {-1234567.0f, "Huge!"},
    };
    // A value that cannot fit its integer part and the point into eight characters becomes
    // "Huge!". For example, -1234567 needs nine.
    for (const auto& c : cases) {
        char text[32] = {};
        float2string(c.value, text, 8);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST(ValueText, NeverWritesBeyondItsLimit)
{
    char text[8] = "xxxxxxx";
    float2string(0.5f, text, 4);
    EXPECT_STREQ(text, "0.50");
    copyVstText(text, "Orvex Q9", 5);
    EXPECT_STREQ(text, "Orvex");
}

}  // namespace
