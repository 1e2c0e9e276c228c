// The file chooser as the program meets it: a program of its own that takes
// the user's time. A stand-in for it lies beside standhost, where the real
// one is looked for, and answers what the test chose after a while.
#include "StandHostRun.h"

#include <algorithm>
#include <iterator>

namespace {

class ChooserRun : public StandHost {
protected:
    // The run must not be told to cancel every chooser.
    void SetUp() override { environment = "Q9_FILEDIALOG="; }

    // The chooser's shell commands; what it prints last is its answer.
    void InstallChooser(const std::string& body)
    {
        const fs::path chooser = folder() / "q9-filedialog";
        std::ofstream(chooser) << "#!/bin/sh\n" << body;
        fs::permissions(chooser, fs::perms::owner_all, fs::perm_options::add);
    }

    // How many of the editor's idle calls came between the two lines the
    // chooser wrote into the plug-in's log.
    int IdlesBetween(const std::string& from, const std::string& to)
    {
        const Lines log = ReadLines(folder() / "trace.log");
        const auto begin = std::find(log.begin(), log.end(), from);
        const auto end = std::find(begin, log.end(), to);
        EXPECT_NE(end, log.end()) << "the chooser left its marks";
        return int(std::count_if(begin, end, [](const std::string& line) { return line.rfind("19 ", 0) == 0; }));
    }
};

// Save Session As picked from the menu by keys: while the chooser takes its
// time the editor is idled as ever, and the keys and the menu typed at the
// main window meanwhile do nothing (F1 would reach the editor, Alt+F X would
// end the program). Once it has answered the session is where it said, and
// the window takes keys again: F1 reaches the editor and Alt+F X exits.
TEST_F(ChooserRun, TheWindowLivesOnButTakesNoInputWhileTheChooserRuns)
{
    Install(Q9_TRACE_PLUGIN);
    // idled N: until the editor has had N more idle calls, each after the
    // host's loop has handled what the display sent it before.
    InstallChooser("echo chooser >>trace.log\n"
                   "idled() { n=$(grep -c '^19 ' trace.log); for i in $(seq 100); do "
                   "[ $(grep -c '^19 ' trace.log) -ge $((n + $1)) ] && break; sleep 0.1; done; }\n"
                   "xdotool key F1; xdotool key alt+f; idled 3; xdotool key x\n"
                   "idled 20\n"
                   "echo answered >>trace.log\n"
                   "printf %s \"$PWD/take.q9s\"\n");
    EXPECT_EQ(RunDriven("pick e; "
                        "for i in $(seq 100); do [ -e take.q9s ] && break; sleep 0.1; done; "
                        "xdotool key F1; "
                        "pick x",
                  "idles"),
        0);
    EXPECT_GE(IdlesBetween("chooser", "answered"), 3);
    EXPECT_EQ(Calls(59), (Lines {"113 0 1"})) << "F1 reached the editor once, after the chooser";
    ASSERT_TRUE(fs::exists(folder() / "take.q9s"));
    EXPECT_EQ(fs::file_size(folder() / "take.q9s"), 56u + 16u);
    EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
}

// The real chooser, as a user answers it: a name typed at once after the
// folder it shows, or over a field cleared first, is saved in that folder.
TEST_F(ChooserRun, ANameTypedIntoTheRealChooserIsWhereTheSessionGoes)
{
    Install(Q9_TRACE_PLUGIN);
    fs::copy_file(Q9_CHOOSER, folder() / "q9-filedialog");
    for (const char* clear : {"", "ctrl+a BackSpace"}) {
        SCOPED_TRACE(*clear ? "over a cleared field" : "at once");
        fs::remove(folder() / "real.q9s");
        const std::string typing = *clear ? "xdotool key " + std::string(clear) + "; " : "";
        EXPECT_EQ(RunDriven("pick e; "
                            "c=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save Session As$') && "
                            "xdotool windowfocus --sync $c && " +
                      typing +
                      "xdotool type real && xdotool key Return; "
                      "for i in $(seq 100); do [ -e real.q9s ] && break; sleep 0.1; done; "
                      "pick x"),
            0);
        ASSERT_TRUE(fs::exists(folder() / "real.q9s"));
        EXPECT_EQ(fs::file_size(folder() / "real.q9s"), 56u + 16u);
        EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
    }
}

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The organ's sessions as a user keeps them, all through the menu by keys
// and the chooser: saved, a drawbar dragged, saved under another name, the
// first opened and saved again, the second opened, Alt+F X. The first and
// its copy are alike and unlike the second; the last session at exit is the
// second, and the next start brings it back, as its own exit shows.
TEST_F(ChooserRun, SessionsKeepTheOrgansStateThroughOpenExitAndRestart)
{
    Install(nullptr);
    InstallOrgan();
    InstallChooser("answer=$(head -n1 answers.txt); sed -i 1d answers.txt; printf %s \"$PWD/$answer\"\n");
    std::ofstream(folder() / "answers.txt") << "take.q9s\nmoved.q9s\ntake.q9s\nback.q9s\nmoved.q9s\n";
    const std::string driver =
        "answered() { for i in $(seq 100); do [ $(wc -l <answers.txt) -le $1 ] && break; sleep 0.1; done; "
        "sleep 0.7; }; "
        "pick e; answered 4; "
        // The upper manual's 8' drawbar, pulled out at the start, pushed in
        // by its handle.
        "client=$(xwininfo -id $(cat window.txt) -children | awk '/ 786x493\\+0\\+/ {print $1}'); "
        "xdotool mousemove --window $client 506 134 mousedown 1; sleep 0.2; xdotool mousemove_relative 0 -30; "
        "sleep 0.2; xdotool mouseup 1; sleep 0.5; "
        "pick e; answered 3; pick o; answered 2; pick e; answered 1; pick o; answered 0; "
        "pick x";
    EXPECT_EQ(RunDriven(driver), 0);
    EXPECT_TRUE(ReadLines(folder() / "answers.txt").empty()) << "every chooser was asked";
    const std::string take = Bytes(folder() / "take.q9s");
    ASSERT_GT(take.size(), 56u);
    EXPECT_TRUE(Bytes(folder() / "moved.q9s") != take) << "the drawbar moved the state";
    EXPECT_TRUE(Bytes(folder() / "back.q9s") == take) << "Open Session brought the first back";
    EXPECT_TRUE(Bytes(folder() / "LastSession.q9s") == Bytes(folder() / "moved.q9s"));
    EXPECT_EQ(Run("", "24310"), 0);
    EXPECT_TRUE(Bytes(folder() / "LastSession.q9s") == Bytes(folder() / "moved.q9s")) << "the restart kept it";
    EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
}

}  // namespace
