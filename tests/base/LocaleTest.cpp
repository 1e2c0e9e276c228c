#include "TMessage.h"
#include "TStr.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Switches the process to a locale whose decimal point is a comma, as a host
// running under a German desktop would. When none is installed, one is built
// into a temporary folder with localedef when the locale sources are there.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Select()) {
            folder_ = std::filesystem::temp_directory_path() / ("q9-locales-" + std::to_string(getpid()));
            std::filesystem::create_directories(folder_);
            const std::string build =
                "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            if (std::system(build.c_str()) == 0) {
                setenv("LOCPATH", folder_.c_str(), 1);
                Select();
            }
        }
        if (!active_)
            GTEST_SKIP() << "no locale with a decimal comma is available";
    }

    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }

private:
    bool Select()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',')
                return active_ = true;
        return false;
    }

    bool active_ = false;
    std::filesystem::path folder_;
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
