/*
 * Tests for the settings store. Store::Open maps a backslash key to a file below a folder chosen
 * from Q9_CONFIG_DIR, XDG_CONFIG_HOME or HOME, and values written by name are read back through a
 * line-based text format. The fixture points Q9_CONFIG_DIR at a fresh temporary folder and opens
 * one store there. Helpers read and overwrite the raw file and list the copies moved aside as
 * damaged. The tests cover escaping, case-insensitive names, durability, concurrent processes,
 * damaged and hand-edited files, links, FIFOs, change-only replacement, batches, and the parser
 * and location functions on their own.
 */
#include "SettingsStore.h"
#include "SettingsFormat.h"
#include "SettingsLocation.h"
#include "tests/support/TemporaryFolder.h"

#include "tests/support/FolderNotices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes the given text to the path at construction; used as the real target of a symlink.
struct TempTarget {
    TempTarget(std::string at, const std::string& text) : path(std::move(at)) { std::ofstream(path) << text; }
    std::string path;
};

// The parts after the first one become nested folders below the configuration root, as the Path
// expectation in AnyNameAndTextSurvivesTheFile shows.
const char kKey[] = "Software\\Orvex\\Q9";

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before Open so that the store's folder lies inside this test's own temporary root.
        setenv("Q9_CONFIG_DIR", root_.c_str(), 1);
        store_ = settings::Store::Open(kKey);
        ASSERT_NE(store_, nullptr);
    }

    std::string FileText() const
    {
        std::ifstream in(store_->Path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Overwrites the file byte for byte, bypassing the store, to stage damaged or hand-made
    // content.
    void PutFile(const std::string& text) const { std::ofstream(store_->Path(), std::ios::binary) << text; }
    // Files whose names start with settings.damaged- are the copies a write keeps of an unreadable
    // file.
    std::vector<std::string> Asides() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(fs::path(store_->Path()).parent_path()))
            if (entry.path().filename().string().rfind("settings.damaged-", 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    // Declaration order matters: temporary_ is built before root_, which reads its path.
    TemporaryFolder temporary_ {"q9-settings"};
    std::string root_ = temporary_.path().string();
    std::unique_ptr<settings::Store> store_;
};

TEST_F(Settings, AnyNameAndTextSurvivesTheFile)
{
    // Empty text, tabs, line ends, backslashes, raw bytes and format characters, used both in
    // names and as values. Each must reach a second store unchanged.
    const std::string awkward[] = {
        "", "plain", "tab\there", "two\nlines\r\n", "back\\slash \\x41 \\", "\x01\x7f\xff end", "=#;[] "};
    for (const std::string& text : awkward)
        ASSERT_TRUE(store_->WriteString("name " + text, text));
    // INT32_MIN checks that the most negative 32-bit value survives formatting and parsing.
    ASSERT_TRUE(store_->WriteInt("min", INT32_MIN));
    // A separate store on the same key, so the values must come through the file.
    const auto reopened = settings::Store::Open(kKey);
    for (const std::string& text : awkward) {
        const auto value = reopened->Read("name " + text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(value->type, settings::Type::String);
        EXPECT_EQ(value->text, text);
    }
    EXPECT_EQ(reopened->Read("min")->number, INT32_MIN);
    EXPECT_EQ(store_->Path(), root_ + "/Orvex/Q9/settings");
}

TEST_F(Settings, NamesIgnoreCaseAndAWriteReplacesTheType)
{
    // Names match ignoring case. The second write replaces the first entry together with its type,
    // leaving one Int32 value.
    ASSERT_TRUE(store_->WriteString("WorkDir", "a"));
    ASSERT_TRUE(store_->WriteInt("WORKDIR", 4));
    const auto value = store_->Read("workdir");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, settings::Type::Int32);
    EXPECT_EQ(value->number, 4);
    ASSERT_TRUE(store_->Delete("WorkDir"));
    EXPECT_FALSE(store_->Read("WORKDIR").has_value());
    // Deleting a name that was never written still reports success.
    EXPECT_TRUE(store_->Delete("never there"));
}

TEST_F(Settings, AWriteIsOnDiskWhenItReturns)
{
    ASSERT_TRUE(store_->WriteInt("AudioPort", 8));
    // The file is a version header followed by one line per value: a type letter, the name, a tab
    // and the value.
    EXPECT_EQ(FileText(), "Q9 settings 1\ni AudioPort\t8\n");
    // No temporary file may remain once the write has returned.
    for (const auto& entry : fs::directory_iterator(fs::path(store_->Path()).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Settings, TwoProcessesWritingAtOnceLoseNothing)
{
    // fork gives parent and child the same store, and each writes 60 distinct names into one file
    // at once. Nothing is lost only if every write succeeds and all 120 values read back.
    constexpr int kEach = 60;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    const std::string prefix = child == 0 ? "child" : "parent";
    bool written = true;
    for (int i = 0; i < kEach; ++i)
        written = store_->WriteInt(prefix + std::to_string(i), i) && written;
    if (child == 0)
        _exit(written ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(written);
    for (const char* who : {"child", "parent"})
        for (int i = 0; i < kEach; ++i) {
            // The parent reads the child's values, so a read must pick up changes made by another
            // process.
            const auto value = store_->Read(who + std::to_string(i));
            ASSERT_TRUE(value.has_value()) << who << i;
            EXPECT_EQ(value->number, i);
        }
}

// Only a file that is no settings file at all is moved aside, and only by a
// change: a read leaves it where it is and says so once.
TEST_F(Settings, AFileThatCannotBeReadIsKeptAsideByTheNextWrite)
{
    const std::string damaged = "Other header\ni Volume\t4\n";
    PutFile(damaged);
    testing::internal::CaptureStderr();
    // Both reads find nothing, and find equal to rfind shows the report was printed once.
    EXPECT_FALSE(store_->Read("Volume").has_value());
    EXPECT_FALSE(store_->Read("Volume").has_value());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("cannot be read"), std::string::npos);
    EXPECT_EQ(report.find("cannot be read"), report.rfind("cannot be read")) << report;
    EXPECT_TRUE(Asides().empty());
    EXPECT_EQ(FileText(), damaged);

    testing::internal::CaptureStderr();
    // The write copies the damaged file to exactly one settings.damaged- file with its old bytes,
    // then writes a fresh file holding the new value.
    ASSERT_TRUE(store_->WriteInt("Volume", 3));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
    EXPECT_EQ(store_->Read("Volume")->number, 3);
    const auto asides = Asides();
    ASSERT_EQ(asides.size(), 1u);
    std::ifstream in(asides[0], std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), damaged);
}

// What hands and newer versions make of the file is read as it is, and a
// change keeps the lines the reader does not understand.
TEST_F(Settings, HandEditedAndNewerFilesStillApply)
{
    // Each variant must yield both values with no report and no copy moved aside.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"no final newline", "Q9 settings 1\ns Dir\t/a\ni Port\t8"},
        {"CRLF line ends", "Q9 settings 1\r\ns Dir\t/a\r\ni Port\t8\r\n"},
        {"a newer header", "Q9 settings 2\ns Dir\t/a\ni Port\t8\n"},
        {"blank lines and unknown keys", "Q9 settings 1\n\nb Blob\t00ff\ns Dir\t/a\n\ni Port\t8\n"},
    };
    for (const auto& c : cases) {
        PutFile(c.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(store_->Read("Dir")->text, "/a") << c.what;
        EXPECT_EQ(store_->Read("Port")->number, 8) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_TRUE(Asides().empty()) << c.what;
    }
    // An unknown type letter, an unparsable int and a second spelling of Dir are kept as lines.
    // The rewrite puts understood values first, sorted ignoring case (Dir before Port), then the
    // kept lines in their old order.
    PutFile("Q9 settings 1\nb Blob\t00ff\ni Bad\tx1\ns Dir\t/a\ns DIR\t/b\n");
    ASSERT_TRUE(store_->WriteInt("Port", 9));
    EXPECT_EQ(FileText(), "Q9 settings 1\ns Dir\t/a\ni Port\t9\nb Blob\t00ff\ni Bad\tx1\ns DIR\t/b\n");
    EXPECT_TRUE(Asides().empty());
}

// A write goes to the file a link there leads to, through a new file made
// exclusively; it keeps the link and the mode, and follows no link placed
// where a fixed temporary name would be.
TEST_F(Settings, AWriteKeepsLinksAndModeAndFollowsNoPlantedLink)
{
    // The settings path becomes a link to a file with mode 0640, and a second link to victim sits
    // at the settings.tmp name.
    TempTarget real(root_ + "/real-settings", "Q9 settings 1\ns Dir\t/a\n");
    fs::create_symlink(real.path, store_->Path());
    fs::permissions(real.path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string victim = root_ + "/victim";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, store_->Path() + ".tmp");

    // The write must change only the link's target, keep the link and the 0640 mode, and leave
    // victim untouched rather than write through the .tmp link.
    ASSERT_TRUE(store_->WriteInt("Port", 8));
    EXPECT_TRUE(fs::is_symlink(store_->Path()));
    EXPECT_EQ(FileText(), "Q9 settings 1\ns Dir\t/a\ni Port\t8\n");
    EXPECT_EQ(fs::status(real.path).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::ifstream in(victim);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "precious");
}

// The file leads into a folder that is gone, as after a moved home folder.
TEST_F(Settings, AFailedWriteIsSaidOnce)
{
    // The link leads into a missing folder, so both writes fail but the report appears once, and
    // the failed write leaves nothing readable.
    fs::create_symlink(root_ + "/gone/settings", store_->Path());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store_->WriteInt("Port", 9));
    EXPECT_FALSE(store_->WriteInt("Port", 10));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("could not be written"), std::string::npos);
    EXPECT_EQ(report.find("could not be written"), report.rfind("could not be written")) << report;
    EXPECT_FALSE(store_->Read("Port").has_value());
}

TEST_F(Settings, AFifoInThePlaceOfTheFileBlocksNothing)
{
    // Opening a FIFO for reading can wait for a writer. Read and WriteInt must return at once with
    // no value and no success. Whatever they report is captured and discarded.
    ASSERT_EQ(mkfifo(store_->Path().c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store_->Read("Port").has_value());
    EXPECT_FALSE(store_->WriteInt("Port", 1));
    testing::internal::GetCapturedStderr();
}

// The store reads the file once and again only when it changed on disk, and
// replaces it only for a change: counted in the folder's own notices of the
// file opened and of files renamed into its place.
TEST_F(Settings, TheFileIsReadOnceAndReplacedOncePerChange)
{
    // Every name is written before watching begins, so the later same-value writes really change
    // nothing.
    const std::vector<std::string> names = {"AudioPort", "WorkDir", "MIDI Through", "MaxUsage", "Midi1"};
    for (const std::string& name : names) {
        ASSERT_TRUE(store_->WriteString(name, "first"));
    }
    // From here FolderNotices counts opens of the settings file and files renamed into its place.
    // Take returns the counts since its last call.
    FolderNotices notices(fs::path(store_->Path()).parent_path(), "settings");
    ASSERT_TRUE(notices.Watching());
    const auto count = [&] {
        const FolderNotices::Counts counts = notices.Take();
        return std::make_pair(counts.opens, counts.replacements);
    };
    // Ten rounds of reads and same-value writes must cause no open and no replacement. Reads are
    // served from memory, and unchanged writes are skipped.
    for (int round = 0; round < 10; ++round) {
        for (const std::string& name : names) {
            ASSERT_TRUE(store_->Read(name));
            ASSERT_TRUE(store_->WriteString(name, "first"));
        }
    }
    EXPECT_EQ(count(), std::make_pair(0, 0)) << "reads and unchanged writes";
    // Five changed values give five replacements and no opens, since the store's own writes do not
    // make it reread.
    for (const std::string& name : names) {
        ASSERT_TRUE(store_->WriteString(name, "second"));
        EXPECT_EQ(store_->Read(name)->text, "second");
    }
    EXPECT_EQ(count(), std::make_pair(0, int(names.size()))) << "one replacement per change";

    // Another process's change is seen at the next read.
    ASSERT_TRUE(settings::Store::Open(kKey)->WriteInt("MaxUsage", 70));
    // Discards the other store's replacement, so the next count shows only the first store's one
    // reread.
    count();
    EXPECT_EQ(store_->Read("MaxUsage")->number, 70);
    EXPECT_EQ(count().first, 1);
}

// The writes of one step go out in one replacement at its end, or in none
// when they leave every value as it was; the step reads its own writes
// meanwhile, and what another writer changed in between stays.
TEST_F(Settings, ABatchReplacesTheFileOnceAtItsEnd)
{
    ASSERT_TRUE(store_->WriteString("Midi1", "In A"));
    ASSERT_TRUE(store_->WriteInt("MaxUsage", 10));
    FolderNotices notices(fs::path(store_->Path()).parent_path(), "settings");
    ASSERT_TRUE(notices.Watching());

    // Deleting and rewriting the same value inside a batch ends where it began, so EndBatch
    // replaces nothing. Reads inside the batch see the pending state under any case.
    ASSERT_TRUE(store_->BeginBatch());
    ASSERT_TRUE(store_->Delete("Midi1"));
    EXPECT_FALSE(store_->Read("MIDI1").has_value());
    ASSERT_TRUE(store_->WriteString("Midi1", "In A"));
    EXPECT_EQ(store_->Read("midi1")->text, "In A");
    store_->EndBatch();
    EXPECT_EQ(notices.Take().replacements, 0) << "a batch that changes nothing";

    const auto other = settings::Store::Open(kKey);
    // Batches nest: after two begins, the first EndBatch leaves the outer batch open and nothing
    // is written yet.
    ASSERT_TRUE(store_->BeginBatch());
    ASSERT_TRUE(store_->BeginBatch());
    ASSERT_TRUE(store_->WriteInt("ASIO DriverIndex", 1));
    ASSERT_TRUE(store_->WriteInt("MaxUsage", 20));
    store_->EndBatch();
    // The other store's write and a write through store_ from another thread each replace the file
    // at once, 2 in all, so the batch holds back only its own thread's writes.
    ASSERT_TRUE(other->WriteString("WorkDir", "/elsewhere"));
    std::thread([&] { ASSERT_TRUE(store_->WriteInt("MIDI Through", 1)); }).join();
    EXPECT_EQ(notices.Take().replacements, 2) << "the other writers' at once, the batch's not yet";
    // Pending batch values are visible through store_ but not through the file that other reads.
    EXPECT_FALSE(other->Read("ASIO DriverIndex").has_value());
    EXPECT_EQ(store_->Read("MaxUsage")->number, 20);
    ASSERT_TRUE(store_->WriteString("Midi1", "In B"));
    // The outer EndBatch replaces the file once, and the result also holds WorkDir and MIDI
    // Through from the other writers, so pending values are merged over the file as it is now.
    store_->EndBatch();
    EXPECT_EQ(notices.Take().replacements, 1);
    EXPECT_EQ(FileText(),
        "Q9 settings 1\ni ASIO DriverIndex\t1\ni MaxUsage\t20\ni MIDI Through\t1\ns Midi1\tIn B\n"
        "s WorkDir\t/elsewhere\n");
}

// Where no settings folder can be had, the first store that cannot open
// says so, once for the process.
TEST_F(Settings, NoFolderIsSaidOnce)
{
    // A plain file where the root folder should be makes the settings folder impossible to create.
    std::ofstream(root_ + "/taken") << "a file where the folder would go";
    setenv("Q9_CONFIG_DIR", (root_ + "/taken").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings::Store::Open(kKey), nullptr);
    EXPECT_EQ(settings::Store::Open(kKey), nullptr);
    // With all three variables unset no folder can be determined. HOME is restored afterwards for
    // the rest of the process.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    unsetenv("Q9_CONFIG_DIR");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(settings::Store::Open(kKey), nullptr);
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    const std::string report = testing::internal::GetCapturedStderr();
    const std::string said = "Q9: the settings folder " + root_ + "/taken/Orvex/Q9 cannot be made (";
    EXPECT_EQ(report.rfind(said, 0), 0u) << report;
    EXPECT_NE(report.find("); no setting is kept.\n"), std::string::npos) << report;
    // The single newline shows that none of the three failed opens, including the one with no
    // variables, adds a second line.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
}

TEST(SettingsFormat, OnlyAMissingHeaderMakesAFileUnreadable)
{
    // Unreadable: empty text, another header, a missing, zero or non-numeric version, a lowercase
    // header and a leading blank line. A newer version number is accepted elsewhere.
    const char* const unreadable[] = {"", "Other header\n", "Q9 settings\n", "Q9 settings 0\n", "Q9 settings x\n",
        "q9 settings 1\n", "\nQ9 settings 1\n"};
    for (const char* text : unreadable)
        EXPECT_FALSE(settings::Parse(text).has_value()) << text;
    // Each malformed line gives no value and goes to kept verbatim. The int case overflows 32
    // bits.
    const char* const notUnderstood[] = {
        "s name without tab",
        "x name\tvalue",
        "i name\t12x",
        "i name\t99999999999",
        "s name\tbad \\q escape",
        "s name\tshort \\x4",
        "s name\traw \x01 byte",
        "sname\tvalue",
    };
    for (const char* line : notUnderstood) {
        const auto document = settings::Parse(std::string("Q9 settings 1\n") + line + "\n");
        ASSERT_TRUE(document.has_value()) << line;
        EXPECT_TRUE(document->values.empty()) << line;
        EXPECT_EQ(document->kept, std::vector<std::string> {line});
    }
    // With a duplicate name the first line wins, stored under its lowercase name, and the later
    // line goes to kept.
    const auto twice = settings::Parse("Q9 settings 1\ns Name\ta\ns NAME\tb\n");
    EXPECT_EQ(twice->values.at("name").text, "a");
    EXPECT_EQ(twice->kept, std::vector<std::string> {"s NAME\tb"});
    // A header alone is a valid, empty document.
    EXPECT_TRUE(settings::Parse("Q9 settings 1\n").has_value());
}

TEST(SettingsLocation, FollowsTheEnvironment)
{
    struct Case {
        const char* config;
        const char* xdg;
        const char* home;
        const char* key;
        const char* expected;
    };
    // Q9_CONFIG_DIR wins over XDG_CONFIG_HOME, which wins over HOME plus .config. With none set
    // there is no folder, and keys with a .. part, an empty part or a slash give none even with a
    // root set.
    const Case cases[] = {
        {"/c", "/x", "/h", kKey, "/c/Orvex/Q9/settings"},
        {nullptr, "/x", "/h", kKey, "/x/Orvex/Q9/settings"},
        {nullptr, nullptr, "/h", kKey, "/h/.config/Orvex/Q9/settings"},
        {nullptr, nullptr, nullptr, kKey, nullptr},
        {"/c", nullptr, nullptr, "Software\\Orvex\\..", nullptr},
        {"/c", nullptr, nullptr, "Software\\\\Q9", nullptr},
        {"/c", nullptr, nullptr, "Software\\a/b", nullptr},
    };
    // A null value unsets the variable instead of setting it.
    const auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    const char* const variables[] = {"Q9_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"};
    // The three variables are saved first and restored after the loop, so the cases leave the
    // environment as they found it.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = getenv(variables[i]))
            saved[i] = value;
    for (const auto& c : cases) {
        set("Q9_CONFIG_DIR", c.config);
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        const auto folder = settings::FolderOf(c.key);
        if (c.expected)
            EXPECT_EQ(folder.value_or("none") + "/settings", c.expected) << c.key;
        else
            EXPECT_FALSE(folder.has_value()) << c.key;
    }
    for (int i = 0; i < 3; ++i)
        set(variables[i], saved[i] ? saved[i]->c_str() : nullptr);
}

}  // namespace
