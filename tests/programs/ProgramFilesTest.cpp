// Program (*.q9p) and bank (*.q9a) files through the editor's import and
// export commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MessageSink.h"
#include "OrganRig.h"
#include "Q9Program.h"
#include "ScriptedFileDialogs.h"

namespace {

constexpr int kEdit = Q9Program::kEditBuffer;

std::string nameOf(const Q9Program& program)
{
    char text[Q9Program::kNameLength + 1];
    program.getName(text);
    return text;
}

void giveEveryRecordItsOwnValues(Q9& q9, int seed)
{
    for (int r = 0; r < Q9Program::kRecordCount; ++r) {
        q9.programs[r].setName(("Seed " + std::to_string(seed) + " record " + std::to_string(r)).c_str());
        for (int i = 0; i < Q9Program::kValueCount; ++i) q9.programs[r].setValue(i, float((r + i + seed) % 17) / 16.0f);
    }
}

bool runWith(ScriptedFileDialogs& dialogs, const std::filesystem::path& path, bool (Q9::*command)(), Q9& q9)
{
    dialogs.Choose(path.string());
    return (q9.*command)();
}

TEST(ProgramFiles, ABankComesBackWhole)
{
    const auto path = testFolders().root / "whole.q9a";
    Organ saving, loading;
    giveEveryRecordItsOwnValues(*saving.q9, 1);
    saving.q9->selectProgram(66, false);
    ScriptedFileDialogs dialogs;
    ASSERT_TRUE(runWith(dialogs, path, &Q9::exportAll, *saving.q9));
    giveEveryRecordItsOwnValues(*saving.q9, 2);
    ASSERT_TRUE(runWith(dialogs, path, &Q9::exportAll, *saving.q9)) << "a second save replaces the first";

    ASSERT_TRUE(runWith(dialogs, path, &Q9::importAll, *loading.q9));
    EXPECT_EQ(dialogs.Requests().back().title, "Open");
    EXPECT_EQ(loading.q9->getProgram(), 66);
    for (int r = 0; r < Q9Program::kRecordCount; ++r) {
        EXPECT_EQ(nameOf(loading.q9->programs[r]), nameOf(saving.q9->programs[r])) << "record " << r;
        for (int i = 0; i < Q9Program::kValueCount; ++i)
            ASSERT_EQ(loading.q9->programs[r].value(i), saving.q9->programs[r].value(i)) << "record " << r << " value " << i;
    }
}

// A single program lands in the edit buffer and the current program; rotor
// speed and expression stay as the player has them in both.
TEST(ProgramFiles, ASingleProgramReplacesTheCurrentOneButTheLiveControls)
{
    const auto path = testFolders().root / "single.q9p";
    Organ saving, loading;
    giveEveryRecordItsOwnValues(*saving.q9, 3);
    ScriptedFileDialogs dialogs;
    ASSERT_TRUE(runWith(dialogs, path, &Q9::exportSingle, *saving.q9));
    EXPECT_EQ(dialogs.Requests().back().title, "Save");

    loading.q9->selectProgram(9, false);
    const float rotor[2] = {loading.q9->programs[kEdit].value(24), loading.q9->programs[9].value(24)};
    const float expression[2] = {loading.q9->programs[kEdit].value(25), loading.q9->programs[9].value(25)};
    ASSERT_TRUE(runWith(dialogs, path, &Q9::importSingle, *loading.q9));
    const Q9Program& source = saving.q9->programs[kEdit];
    for (int record : {kEdit, 9}) {
        EXPECT_EQ(nameOf(loading.q9->programs[record]), nameOf(source));
        for (int i = 0; i < Q9Program::kValueCount; ++i)
            if (i != 24 && i != 25) EXPECT_EQ(loading.q9->programs[record].value(i), source.value(i)) << i;
    }
    for (int k = 0; k < 2; ++k) {
        const int record = k == 0 ? kEdit : 9;
        EXPECT_EQ(loading.q9->programs[record].value(24), rotor[k]);
        EXPECT_EQ(loading.q9->programs[record].value(25), expression[k]);
    }
}

TEST(ProgramFiles, ImportSingleReadsAWholeBankFile)
{
    const auto path = testFolders().root / "bank-as-single.q9a";
    Organ saving, loading;
    giveEveryRecordItsOwnValues(*saving.q9, 4);
    ScriptedFileDialogs dialogs;
    ASSERT_TRUE(runWith(dialogs, path, &Q9::exportAll, *saving.q9));
    ASSERT_TRUE(runWith(dialogs, path, &Q9::importSingle, *loading.q9));
    for (int r : {0, 57, 119}) EXPECT_EQ(nameOf(loading.q9->programs[r]), nameOf(saving.q9->programs[r]));
}

TEST(ProgramFiles, ACancelledDialogChangesNothing)
{
    Organ organ;
    const std::vector<char> before = organ.host.getChunk();
    for (auto command : {&Q9::importSingle, &Q9::importAll, &Q9::exportSingle, &Q9::exportAll}) {
        ScriptedFileDialogs dialogs;
        dialogs.Cancel();
        EXPECT_TRUE((organ.q9->*command)());
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].folder, testFolders().presets.string()) << "dialogs start in the preset folder";
    }
    EXPECT_EQ(organ.host.getChunk(), before);
}

TEST(ProgramFiles, AFileThatCannotBeWrittenIsReported)
{
    Organ organ;
    const auto folder = testFolders().root / "a folder, not a file.q9a";
    std::filesystem::create_directories(folder);
    ScriptedFileDialogs dialogs;
    msgbox::ClearRecorded();
    EXPECT_FALSE(runWith(dialogs, folder, &Q9::exportAll, *organ.q9));
    ASSERT_EQ(msgbox::Recorded().size(), 1u);
    EXPECT_EQ(msgbox::Recorded()[0].text, "Could not save Q9 All File !");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
