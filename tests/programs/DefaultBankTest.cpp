// Our default bank "def.q9a": found in the preset folder at start-up, located
// by the user when it is missing, and every program of it plays.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "MessageSink.h"
#include "OrganRig.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"
#include "Registry.h"
#include "ScriptedFileDialogs.h"

namespace {

namespace fs = std::filesystem;

// This is the box shown when def.q9a is missing; it is compared as one whole string, line break
// included.
const std::string kLocate =
    "Orvex Q9 Cannot find default file def.q9a\nPlease locate the file in order to use the default presets";

std::vector<std::string> shownTexts()
{
    std::vector<std::string> texts;
    for (const auto& shown : msgbox::Recorded())
        texts.push_back(shown.text);
    return texts;
}

// Reads the name of every record, kRecordCount of them, through the host's indexed-name opcode.
std::vector<std::string> namesOf(Organ& organ)
{
    std::vector<std::string> names;
    for (int p = 0; p < Q9Program::kRecordCount; ++p)
        names.push_back(organ.host.text(effGetProgramNameIndexed, p));
    return names;
}

// Every record is named "empty" when no bank was loaded, and the tests read this as the sign of a
// missing or refused bank.
bool allEmpty(Organ& organ)
{
    for (const auto& name : namesOf(organ))
        if (name != "empty")
            return false;
    return true;
}

// A preset folder of the test's own, for as long as the test runs.
struct PresetFolder {
    // remove_all before creating the folder clears anything an earlier case or run left there,
    // such as a directory or FIFO named def.q9a. The organ is then pointed at the folder, and the
    // destructor's usePresetFolder() call undoes that.
    explicit PresetFolder(const std::string& name) : path(testFolders().root / name)
    {
        fs::remove_all(path);
        fs::create_directories(path);
        usePresetFolder(path);
    }
    ~PresetFolder() { usePresetFolder(); }
    fs::path path;
};

// The level of a chord held for a fifth of a second, after its attack.
StereoBuffer heldChord(Organ& organ, std::initializer_list<int> chord)
{
    // Holds for 4410 frames through the attack and returns the next 8820. It then releases and
    // renders 8820 more, so the following chord starts from silence.
    for (int note : chord)
        organ.host.noteOn(0, note, 100);
    organ.host.render(4410);
    const StereoBuffer held = organ.host.render(8820);
    for (int note : chord)
        organ.host.noteOff(0, note);
    organ.host.render(8820);
    return held;
}

TEST(DefaultBank, LoadsAtStartUp)
{
    msgbox::ClearRecorded();
    // The bank is loaded while the organ is constructed, so no message box may have been recorded
    // after it.
    Organ organ;
    EXPECT_TRUE(shownTexts().empty());
    const auto names = namesOf(organ);
    // Duplicate names would collapse in the set and make it smaller than the list.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "every name its own";
    for (const auto& name : names) {
        EXPECT_NE(name, "empty");
        EXPECT_LE(name.size(), 23u);
    }
}

TEST(DefaultBank, EveryProgramSounds)
{
    Organ organ;
    // Each program is chosen through the host before its chord is played, and a failure names the
    // program.
    for (int p = 0; p < Q9::kProgramCount; ++p) {
        organ.host.dispatch(effSetProgram, 0, p);
        const StereoBuffer held = heldChord(organ, {60, 64, 67, 72});
        EXPECT_TRUE(held.allFinite()) << organ.host.text(effGetProgramNameIndexed, p);
        EXPECT_GT(held.rms(), 1e-2) << "program " << p << " " << organ.host.text(effGetProgramNameIndexed, p);
    }
}

TEST(DefaultBank, AMissingBankIsLocatedByTheUser)
{
    PresetFolder empty("no bank here");
    const fs::path elsewhere = testFolders().root / "elsewhere";
    fs::create_directories(elsewhere);
    {
        // The answer is scripted before the Organ is built, because the organ asks for the bank
        // during its start-up.
        ScriptedFileDialogs dialogs;
        dialogs.Cancel();
        msgbox::ClearRecorded();
        Organ organ;
        EXPECT_EQ(shownTexts(), std::vector<std::string> {kLocate});
        // Exactly one dialog request is expected, which shows the organ asks once and does not
        // retry after a cancel.
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].title, "Please Locate def.q9a !");
        EXPECT_TRUE(allEmpty(organ)) << "a cancelled search leaves the programs as they were";
    }
    // The bank picked, under any name, loads again at the next start: its
    // folder and its name are stored, never the file's path as a folder.
    for (const char* picked : {"Our Bank.q9a", "organ.bank"}) {
        SCOPED_TRACE(picked);
        usePresetFolder(empty.path);
        fs::copy_file(testFolders().defaultBank, elsewhere / picked, fs::copy_options::overwrite_existing);
        {
            ScriptedFileDialogs dialogs;
            dialogs.Choose((elsewhere / picked).string());
            Organ organ;
            EXPECT_FALSE(allEmpty(organ));
        }
        // The registry keeps the folder and the bare name as picked, so "organ.bank" is stored as
        // is and is not taken as a folder.
        EXPECT_EQ(std::string(ReadRegistryString("PresetDir", "").Text()), elsewhere.string());
        EXPECT_EQ(std::string(ReadRegistryString("DefaultBank", "").Text()), picked);
        // This dialog has nothing scripted. The empty request list checked after the start shows
        // the stored bank was found without asking.
        ScriptedFileDialogs dialogs;
        msgbox::ClearRecorded();
        Organ organ;
        EXPECT_FALSE(allEmpty(organ));
        EXPECT_TRUE(shownTexts().empty());
        EXPECT_TRUE(dialogs.Requests().empty());
    }
}

// Without its bank the organ still plays: every record holds a plain
// registration (pedal 16' and 8', lower 8', upper 8' and 4').
TEST(DefaultBank, WithoutABankEveryRecordSounds)
{
    PresetFolder empty("no bank to play");
    ScriptedFileDialogs dialogs;
    dialogs.Cancel();
    Organ organ;
    ASSERT_TRUE(allEmpty(organ));
    using namespace q9param;
    // Only these five drawbars should be at 1.0. Every other parameter below kRotorSpeed is
    // expected at 0.0.
    const int sounding[] = {kPedalDrawbars + kSixteenFoot, kPedalDrawbars + kEightFoot, kLowerDrawbars + kEightFoot,
        kUpperDrawbars + kEightFoot, kUpperDrawbars + kFourFoot};
    // The first program, one from the middle and the last one.
    for (int program : {0, 57, 119}) {
        organ.host.dispatch(effSetProgram, 0, program);
        for (int i = 0; i < kRotorSpeed; ++i) {
            const bool drawn = std::find(std::begin(sounding), std::end(sounding), i) != std::end(sounding);
            EXPECT_EQ(organ.host.getParameter(i), drawn ? 1.0f : 0.0f) << "program " << program << " drawbar " << i;
        }
        EXPECT_GT(heldChord(organ, {60}).rms(), 1e-2) << "program " << program;
    }
}

TEST(DefaultBank, AnUnreadableBankIsReportedAndTheOrganStillStarts)
{
    const std::vector<char> bank = fileBytes(testFolders().defaultBank);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"truncated",
            [&](const fs::path& p) {
                writeFileBytes(p, {bank.begin(), bank.begin() + 1000});
            },
            {"Could not load Q9 default file !"}},
        {"a value of 1.5",
            [&](const fs::path& p) {
                std::vector<char> b = bank;
                b[b.size() - 1] = 0x3F;  // the trailing expression becomes 1.5 (0x3FC00000)
                b[b.size() - 2] = char(0xC0);
                writeFileBytes(p, b);
            },
            {"Could not load Q9 default file !"}},
        {"a folder of that name", [](const fs::path& p) { fs::create_directories(p); },
            {"Cannot open file " + (testFolders().root / "unreadable" / "def.q9a").string() + ".",
                "Could not load Q9 default file !"}},
        // A FIFO would block the start-up for ever.
        {"a FIFO of that name", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
            {"Cannot open file " + (testFolders().root / "unreadable" / "def.q9a").string() + ".",
                "Could not load Q9 default file !"}},
    };
    // Each case makes a fresh PresetFolder with the same name, which wipes what the previous case
    // left at def.q9a.
    for (const auto& c : cases) {
        PresetFolder folder("unreadable");
        c.make(folder.path / "def.q9a");
        msgbox::ClearRecorded();
        // The organ still starts, with every record empty, whatever the file was.
        Organ organ;
        EXPECT_EQ(shownTexts(), c.messages) << c.what;
        EXPECT_TRUE(allEmpty(organ)) << c.what;
    }
}

TEST(DefaultBank, ALocatedBankThatCannotBeReadKeepsThePresetFolder)
{
    PresetFolder empty("still no bank");
    const fs::path picked = testFolders().root / "not a bank.q9a";
    // Six bytes that form no bank stream, in a file the dialog will pick.
    writeFileBytes(picked, {'n', 'o', 'p', 'e', 0, 0});
    ScriptedFileDialogs dialogs;
    dialogs.Choose(picked.string());
    msgbox::ClearRecorded();
    Organ organ;
    // Two boxes in order: the request to locate the bank, then the failure to read the picked
    // file.
    EXPECT_EQ(shownTexts(), (std::vector<std::string> {kLocate, "Could not load Q9 Default File !"}));
    // The failed pick is not stored, so PresetDir still names the empty folder.
    EXPECT_EQ(std::string(ReadRegistryString("PresetDir", "").Text()), empty.path.string());
}

}  // namespace
