#include "TMessage.h"
#include "TStr.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Switches the process to a locale whose decimal point is a comma, as a host
// running under a German desktop would. The machine's setup generates it.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',')
                return;
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/setup.sh generates de_DE.UTF-8)";
    }

    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, NumbersIgnoreTheUserLocale)
{
    char native[32];
    std::snprintf(native, sizeof native, "%.1f", 2.5);
    ASSERT_STREQ(native, "2,5") << "the locale is not in effect";

    EXPECT_STREQ(TStr::Format("%.2f", 2.5).Text(), "2.50");
    TStr set;
    set.SetFormat("%g", 0.25);
    EXPECT_STREQ(set.Text(), "0.25");

    float f = 0;
    EXPECT_STREQ(TStr("2.5x").ParseFloat(f).Text(), "x");
    EXPECT_EQ(f, 2.5f);

    TMessage m("between $2 and $3");
    m.SetArgNumber(2, 0.0f);
    m.SetArgNumber(3, 1.5f);
    EXPECT_STREQ(m.Compose().Text(), "between 0 and 1.5");
}

}  // namespace
