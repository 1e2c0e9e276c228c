// Hosts build instances on several threads at once: each finds its file
// types, fails to open its bank and reports that with its own message.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "MessageSink.h"
#include "OrganRig.h"
#include "TestFolders.h"

namespace {

namespace fs = std::filesystem;

TEST(TwoOrgansAtOnce, EachReportsItsOwnUnreadableBank)
{
    const fs::path presets = testFolders().root / "a folder for a bank";
    fs::remove_all(presets);
    fs::create_directories(presets / "def.q9a");
    usePresetFolder(presets);
    msgbox::ClearRecorded();
    {
        std::unique_ptr<Organ> other;
        std::thread builder([&] { other = std::make_unique<Organ>(); });
        Organ mine;
        builder.join();
        ASSERT_NE(other, nullptr);
    }
    usePresetFolder();
    std::map<std::string, int> shown;
    for (const auto& message : msgbox::Recorded())
        ++shown[message.text];
    const std::map<std::string, int> expected = {
        {"Cannot open file " + (presets / "def.q9a").string() + ".", 2}, {"Could not load Q9 default file !", 2}};
    EXPECT_EQ(shown, expected);
}

}  // namespace
