// Program (*.q9p) and bank (*.q9a) files through the editor's import and
// export commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "MessageSink.h"
#include "OrdinaryUser.h"
#include "OrganRig.h"
#include "Q9Inspection.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"
#include "ScriptedFileDialogs.h"
#include "TemporaryFolder.h"

namespace {

constexpr int kEdit = Q9Program::kEditBuffer;

// The buffer has room for the longest name plus its terminator.
std::string nameOf(const Q9Program& program)
{
    char text[Q9Program::kNameLength + 1];
    program.getName(text);
    return text;
}

// Names and values come from the seed, so two seeds give two different banks; values cycle through
// 17 steps of 1/16, e.g. record 2, value 3, seed 1 gives (2 + 3 + 1) % 17 = 6, so 0.375.
void giveEveryRecordItsOwnValues(Q9& q9, int seed)
{
    for (int r = 0; r < Q9Program::kRecordCount; ++r) {
        Q9Inspection::records(q9)[r].setName(("Seed " + std::to_string(seed) + " record " + std::to_string(r)).c_str());
        for (int i = 0; i < Q9Program::kValueCount; ++i)
            Q9Inspection::records(q9)[r].setValue(i, float((r + i + seed) % 17) / 16.0f);
    }
}

// Scripts the next file dialog to answer with this path, then runs the import or export command
// through its member pointer and returns the command's result.
bool runWith(ScriptedFileDialogs& dialogs, const std::filesystem::path& path, bool (Q9::*command)(), Q9& q9)
{
    dialogs.Choose(path.string());
    return (q9.*command)();
}

// One organ saves its records to a file, another loads them.
struct Trip {
    // The saving organ is seeded and saves at once, so saved tells whether the file was written
    // before any load is tried.
    Trip(const char* file, bool (Q9::*save)(), int seed) : path(testFolders().root / file)
    {
        giveEveryRecordItsOwnValues(*saving.q9, seed);
        saved = runWith(dialogs, path, save, *saving.q9);
    }
    // Loads the same path into the second organ through the same scripted dialogs.
    bool load(bool (Q9::*command)()) { return runWith(dialogs, path, command, *loading.q9); }

    std::filesystem::path path;
    Organ saving, loading;
    ScriptedFileDialogs dialogs;
    bool saved = false;
};

TEST(ProgramFiles, ABankComesBackWhole)
{
    Trip trip("whole.q9a", &Q9::exportAll, 1);
    ASSERT_TRUE(trip.saved);
    // Reseeding and choosing program 66 before the second save shows that the file holds the later
    // state, the current program included.
    giveEveryRecordItsOwnValues(*trip.saving.q9, 2);
    trip.saving.q9->selectProgram(66, false);
    ASSERT_TRUE(runWith(trip.dialogs, trip.path, &Q9::exportAll, *trip.saving.q9))
        << "a second save replaces the first";

    // The loading organ must end on program 66 with every name and value the saving organ had
    // after its reseeding.
    ASSERT_TRUE(trip.load(&Q9::importAll));
    EXPECT_EQ(trip.dialogs.Requests().back().title, "Open");
    EXPECT_EQ(trip.loading.q9->getProgram(), 66);
    for (int r = 0; r < Q9Program::kRecordCount; ++r) {
        EXPECT_EQ(nameOf(Q9Inspection::records(*trip.loading.q9)[r]), nameOf(Q9Inspection::records(*trip.saving.q9)[r]))
            << "record " << r;
        for (int i = 0; i < Q9Program::kValueCount; ++i)
            ASSERT_EQ(
                Q9Inspection::records(*trip.loading.q9)[r].value(i), Q9Inspection::records(*trip.saving.q9)[r].value(i))
                << "record " << r << " value " << i;
    }
}

// A single program lands in the edit buffer and the current program; rotor
// speed and expression stay as the player has them in both.
TEST(ProgramFiles, ASingleProgramReplacesTheCurrentOneButTheLiveControls)
{
    Trip trip("single.q9p", &Q9::exportSingle, 3);
    ASSERT_TRUE(trip.saved);
    EXPECT_EQ(trip.dialogs.Requests().back().title, "Save");
    Q9& q9 = *trip.loading.q9;
    // With program 9 chosen, both the edit buffer and program 9 are the records the import must
    // fill.
    q9.selectProgram(9, false);
    const int records[] = {kEdit, 9};
    // Values 24 and 25 of both target records, read before the import and found again below by
    // their offset from the rotor speed index.
    float live[2][2];
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 2; ++c)
            live[k][c] = Q9Inspection::records(q9)[records[k]].value(24 + c);
    ASSERT_TRUE(trip.load(&Q9::importSingle));
    // Every loaded record is compared with the saving organ's edit buffer.
    const Q9Program& source = Q9Inspection::records(*trip.saving.q9)[kEdit];
    for (int k = 0; k < 2; ++k) {
        const Q9Program& loaded = Q9Inspection::records(q9)[records[k]];
        EXPECT_EQ(nameOf(loaded), nameOf(source));
        for (int i = 0; i < Q9Program::kValueCount; ++i) {
            const bool liveControl = i == q9param::kRotorSpeed || i == q9param::kExpression;
            EXPECT_EQ(loaded.value(i), liveControl ? live[k][i - q9param::kRotorSpeed] : source.value(i))
                << "record " << records[k] << " value " << i;
        }
    }
}

TEST(ProgramFiles, ImportSingleReadsAWholeBankFile)
{
    Trip trip("bank-as-single.q9a", &Q9::exportAll, 4);
    ASSERT_TRUE(trip.saved);
    // importSingle given a bank file still fills the records: programs 0, 57 and 119 must carry
    // the saved names.
    ASSERT_TRUE(trip.load(&Q9::importSingle));
    for (int r : {0, 57, 119})
        EXPECT_EQ(
            nameOf(Q9Inspection::records(*trip.loading.q9)[r]), nameOf(Q9Inspection::records(*trip.saving.q9)[r]));
}

TEST(ProgramFiles, ACancelledDialogChangesNothing)
{
    Organ organ;
    // The whole chunk measures change: any record or setting a cancelled command touched would
    // make it differ.
    const std::vector<char> before = organ.host.getChunk();
    // Each command gets a fresh script that cancels; a cancel still returns true, and the single
    // request shows each command opened one dialog, in the preset folder.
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
    // A folder under a bank file's name cannot be opened for writing, so exportAll must fail, show
    // one message and leave the folder standing.
    const auto folder = testFolders().root / "a folder, not a file.q9a";
    std::filesystem::create_directories(folder);
    ScriptedFileDialogs dialogs;
    // Messages from earlier tests are cleared so the count of one is this save's own.
    msgbox::ClearRecorded();
    EXPECT_FALSE(runWith(dialogs, folder, &Q9::exportAll, *organ.q9));
    ASSERT_EQ(msgbox::Recorded().size(), 1u);
    EXPECT_EQ(msgbox::Recorded()[0].text, "Could not save Q9 All File !");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The file layer does not go round a file's own permission by renaming the
// new file over it, where the folder lets the user: the bank is kept.
TEST(ProgramFiles, ABankTheUserMayNotWriteIsKept)
{
    // The organ runs threads of its own: the child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Organ organ;
    const TemporaryFolder folder("q9-kept");
    const auto file = folder.path() / "kept.q9a";
    std::ofstream(file) << "old";
    // The file is read-only for everyone while the folder allows everything, so only the file's
    // own permission stands in the way of the save.
    std::filesystem::permissions(file,
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    ScriptedFileDialogs dialogs;
    // Runs in the death-test child: it drops to an ordinary user, exiting with 3 if that fails,
    // and exits with 0 only when the save failed with exactly the expected message.
    const auto saveAsAnOrdinaryUser = [&] {
        if (!BecomeOrdinaryUser())
            _exit(3);
        msgbox::ClearRecorded();
        const bool saved = runWith(dialogs, file, &Q9::exportAll, *organ.q9);
        _exit(!saved && msgbox::Recorded().size() == 1 && msgbox::Recorded()[0].text == "Could not save Q9 All File !"
                ? 0
                : 1);
    };
    EXPECT_EXIT(saveAsAnOrdinaryUser(), ::testing::ExitedWithCode(0), "");
    // The parent reads the file after the child is gone: it must still hold the bytes written
    // before.
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

}  // namespace
