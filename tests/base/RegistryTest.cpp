/*
 * Tests the registry-style settings functions against a store backed by a file. Before each test,
 * Q9_CONFIG_DIR is pointed at a fresh temporary folder and the app key is opened again, so values
 * land in that folder's Orvex/Q9/settings and no test sees another's values.
 */
#include "Registry.h"
#include "SettingsStore.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override { Point(folder_); }

    // The variable is set before the key is opened, and opening the key again is what makes a new
    // folder take effect, as the last test shows.
    static void Point(const std::string& folder)
    {
        setenv("Q9_CONFIG_DIR", folder.c_str(), 1);
        OpenAppRegistryKey("Q9");
    }

    TemporaryFolder temporary_ {"q9-registry"};
    // temporary_ is declared first, so it exists before folder_ reads its path.
    std::string folder_ = temporary_.path().string();
};

TEST_F(Registry, ValuesSurviveAndLandInTheProductFile)
{
    WriteRegistryString("WorkDir", "C:\\x");
    WriteRegistryInt("AudioPort", 3);
    EXPECT_STREQ(ReadRegistryString("WorkDir", "none").Text(), "C:\\x");
    EXPECT_EQ(ReadRegistryInt("AudioPort", -1), 3);
    EXPECT_EQ(ReadRegistryInt("Missing", -1), -1);
    EXPECT_STREQ(ReadRegistryString("Missing", "fallback").Text(), "fallback");
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/Orvex/Q9/settings"));

    DeleteRegistryValue("AudioPort");
    EXPECT_EQ(ReadRegistryInt("AudioPort", -1), -1);
}

TEST_F(Registry, AWriteReplacesTheTypeAndReadsIgnoreIt)
{
    WriteRegistryInt("Value", 5);
    WriteRegistryString("Value", "hello");
    // The store is opened directly under the key path to see the type that was stored.
    const auto stored = settings::Store::Open("Software\\Orvex\\Q9")->Read("Value");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, settings::Type::String);
    // Five bytes do not fit the four of an int.
    EXPECT_EQ(ReadRegistryInt("Value", -1), -1);

    WriteRegistryString("Short", "ab");
    // A short string reads as an int built from its bytes, low byte first: 'a' | 'b' << 8.
    EXPECT_EQ(ReadRegistryInt("Short", -1), 'a' | 'b' << 8);
    WriteRegistryInt("Letter", 'A');
    // An int holding 'A' reads back as the string "A".
    EXPECT_STREQ(ReadRegistryString("Letter", "").Text(), "A");
}

TEST_F(Registry, StringsLongerThan1024ReadAsTheDefault)
{
    const std::string fits(1024, 'f'), tooLong(1025, 'l');
    WriteRegistryString("Fits", fits.c_str());
    WriteRegistryString("TooLong", tooLong.c_str());
    EXPECT_EQ(ReadRegistryString("Fits", "d").Text(), fits);
    // 1024 characters read back in full, while 1025 give the default.
    EXPECT_STREQ(ReadRegistryString("TooLong", "d").Text(), "d");
}

TEST_F(Registry, WithoutAKeyReadsAnswerDefaultsAndWritesDoNothing)
{
    WriteRegistryInt("Kept", 1);
    // A path beneath /dev/null cannot be a folder, so no key opens. The write of 2 does nothing,
    // reads answer their defaults, and the 1 written earlier is still there once the key points
    // back.
    Point("/dev/null/not-a-folder");
    WriteRegistryInt("Kept", 2);
    EXPECT_EQ(ReadRegistryInt("Kept", 7), 7);
    EXPECT_STREQ(ReadRegistryString("Kept", "d").Text(), "d");
    Point(folder_);
    EXPECT_EQ(ReadRegistryInt("Kept", 7), 1);
}

}  // namespace
