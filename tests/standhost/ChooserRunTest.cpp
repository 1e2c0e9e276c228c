// The file chooser as the program meets it: a program of its own that takes
// the user's time. A stand-in for it lies beside standhost, where the real
// one is looked for, and answers what the test chose after a while.
#include "StandHostRun.h"

#include <algorithm>
#include <cstdio>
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

// A chooser program killed by a signal (as GTK kills one that finds a
// second GTK in it) is no cancel: Open Session tells the user so, and asks
// for the toolkit's own chooser in the desktop's place, which is told too
// when it dies alike.
TEST_F(ChooserRun, AChooserKilledByASignalIsToldNotTakenForACancel)
{
    Install(Q9_TRACE_PLUGIN);
    const fs::path dying = folder() / "dying";
    std::ofstream(dying) << "#!/bin/sh\necho \"mode=$Q9_FILEDIALOG\" >>runs.txt\nkill -KILL $$\n";
    fs::permissions(dying, fs::perms::owner_all);
    environment += " Q9_FILEDIALOG_PROGRAM='" + dying.string() + "'";
    EXPECT_EQ(RunDriven("pick o; "
                        "for i in $(seq 100); do [ \"$(wc -l <runs.txt 2>/dev/null)\" = 2 ] && break; sleep 0.1; done; "
                        "pick x"),
        0);
    EXPECT_EQ(ReadLines(folder() / "runs.txt"), (Lines {"mode=", "mode=toolkit"}));
    const std::string told =
        "Open: The file chooser could not be shown: " + dying.string() + " was ended by signal 9 (Killed).";
    const Lines messages = Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), told), 2) << (messages.empty() ? "" : messages[0]);
}

// An install whose sets were moved away, on a desktop with both GTKs: at
// start the organ asks for a set in the real chooser, and with one chosen
// there standhost starts, and keeps the folder it found them in.
TEST_F(ChooserRun, AnInstallWithoutItsSetsStartsWithASetLocatedInTheChooser)
{
    Install(nullptr);
    InstallOrgan();
    fs::remove(folder() / "Q9 TonewheelSets");
    fs::copy_file(Q9_CHOOSER, folder() / "q9-filedialog");
    const std::string set = std::string(Q9_ORGAN_SETS) + "/CleanWheels.tws";
    EXPECT_EQ(RunDriven("c=$(timeout 30 xdotool search --sync --onlyvisible --name "
                        "'^Please Locate a tonewheel file !$') && "
                        "xdotool windowfocus --sync $c && xdotool type --delay 2 '" +
                      set + "' && xdotool key Return",
                  "", kExitStep),
        0);
    EXPECT_TRUE(Contains(Messages(), "Can't find any tonewheel file!"));
    EXPECT_FALSE(Contains(Messages(), "Couldn't initialize")) << Messages().back();
    EXPECT_EQ(fs::path(Stored("TonewheelDir")), fs::path(Q9_ORGAN_SETS));
}

// The choosers the real chooser program shows: the desktop's as a desktop
// has it (GTK 2 beside GTK 3) and as a machine with GTK 2 alone has it, our
// toolkit chooser where GTK 3 alone or no GTK is there, and the toolkit's
// own asked for. Each is a test of its own: every case is a run of the
// program.
struct Chooser {
    const char* name;
    const char* environment;
    // The libraries hidden from the chooser (parts of their names, ':'
    // between), or null.
    const char* refused;
};
const Chooser kChoosers[] = {{"Desktop", "Q9_FILEDIALOG=", nullptr}, {"Gtk2Alone", "Q9_FILEDIALOG=", "libgtk-3"},
    {"Gtk3Alone", "Q9_FILEDIALOG=", "libgtk-x11-2.0"}, {"NoGtk", "Q9_FILEDIALOG=", "libgtk-3:libgtk-x11-2.0"},
    {"Toolkit", "Q9_FILEDIALOG=toolkit", nullptr}};

class RealChooserRun : public ChooserRun, public testing::WithParamInterface<Chooser> {
protected:
    void SetUp() override
    {
        environment = GetParam().environment;
        Install(Q9_TRACE_PLUGIN);
        if (GetParam().refused)
            InstallChooser("LD_PRELOAD='" + std::string(Q9_REFUSE_LIBRARY) + "' Q9_REFUSED_LIBRARIES='" +
                GetParam().refused + "' exec '" + Q9_CHOOSER + "' \"$@\"\n");
        else
            fs::copy_file(Q9_CHOOSER, folder() / "q9-filedialog");
    }
};

// The real chooser, as a user answers it: a name typed at once after the
// folder it shows, or over a field cleared first, is saved in that folder; a
// full path typed over it, also one longer than the toolkit chooser's own
// buffers, is saved just there.
TEST_P(RealChooserRun, ANameTypedIsWhereTheSessionGoes)
{
    fs::path deep = "deep";
    while ((folder() / deep).string().size() < 2100)
        deep /= std::string(60, 'd');
    fs::create_directories(folder() / deep);
    fs::create_directories(folder() / "sub");
    struct Case {
        const char* what;
        const char* clear;
        std::string typed;
        fs::path saved;
    };
    const Case cases[] = {
        {"at once", "", "real", "real.q9s"},
        {"over a cleared field", "ctrl+a BackSpace", "real", "real.q9s"},
        {"a full path", "ctrl+a BackSpace", "$PWD/sub/full", "sub/full.q9s"},
        {"a full path of 2100 characters", "ctrl+a BackSpace", "$PWD/" + deep.string() + "/full", deep / "full.q9s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder() / c.saved);
        const std::string typing = *c.clear ? "xdotool key " + std::string(c.clear) + "; " : "";
        EXPECT_EQ(RunDriven("pick e; "
                            "c=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save Session As$') && "
                            "xdotool windowfocus --sync $c && " +
                      typing + "xdotool type --delay 2 \"" + c.typed +
                      "\" && xdotool key Return; "
                      "for i in $(seq 100); do [ -e '" +
                      c.saved.string() +
                      "' ] && break; sleep 0.1; done; "
                      "pick x"),
            0);
        ASSERT_TRUE(fs::exists(folder() / c.saved));
        EXPECT_EQ(fs::file_size(folder() / c.saved), 56u + 16u);
        EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
    }
}

// Save Session As a second time: the chooser offers the session's name
// selected, so that the name typed replaces it; saved over an existing file,
// the question (a window of its own) carries the chooser's caption and takes
// the keyboard at once.
TEST_P(RealChooserRun, SaveAsAgainReplacesTheNameAndAsksBeforeReplacing)
{
    fs::remove(folder() / "first.q9s");
    std::ofstream(folder() / "kept.q9s") << "old";
    const std::string saveAs = "pick e; "
                               "c=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save Session As$') && "
                               "xdotool windowfocus --sync $c && ";
    EXPECT_EQ(RunDriven(saveAs +
                  "xdotool type first && xdotool key Return; "
                  "for i in $(seq 100); do [ -e first.q9s ] && break; sleep 0.1; done; " +
                  saveAs +
                  "xdotool type kept && xdotool key Return; "
                  "for i in $(seq 100); do q=$(xdotool search --onlyvisible --name '^Save Session As$' | grep -vx "
                  "\"$c\" | "
                  "head -1); [ -n \"$q\" ] && break; sleep 0.1; done; "
                  "for i in $(seq 50); do [ \"$(xdotool getwindowfocus)\" = \"$q\" ] && break; sleep 0.1; done; "
                  "xdotool getwindowfocus >focus.txt; echo $q >question.txt; xdotool key Return; "
                  "for i in $(seq 100); do [ $(stat -c %s kept.q9s) != 3 ] && break; sleep 0.1; done; "
                  "pick x"),
        0);
    EXPECT_TRUE(fs::exists(folder() / "first.q9s"));
    EXPECT_EQ(fs::file_size(folder() / "kept.q9s"), 56u + 16u) << "Return answered the question Yes";
    const Lines question = ReadLines(folder() / "question.txt");
    ASSERT_EQ(question.size(), 1u);
    EXPECT_FALSE(question[0].empty()) << "the question has the caption";
    EXPECT_EQ(ReadLines(folder() / "focus.txt"), question) << "and the keyboard";
}

// Open Session in the real chooser: a session's name typed and Return give
// the organ that session's state.
TEST_P(RealChooserRun, ANameTypedOpensThatSession)
{
    EXPECT_EQ(Run("", kExitStep), 0);
    fs::rename(folder() / "LastSession.q9s", folder() / "take.q9s");
    fs::remove(folder() / "trace.log");
    EXPECT_EQ(RunDriven("pick o; "
                        "c=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open$') && "
                        "xdotool windowfocus --sync $c && xdotool type --delay 2 take.q9s && xdotool key Return; "
                        "for i in $(seq 100); do grep -q '^24 ' trace.log && break; sleep 0.1; done; "
                        "pick x"),
        0);
    EXPECT_EQ(Calls(24), (Lines {"0 16 0"}));
}

// The chooser is one of standhost's windows to the desktop: it carries
// standhost's class, and is transient for the main window, which asked.
TEST_P(RealChooserRun, TheChooserCarriesStandhostsClassAndBelongsToItsWindow)
{
    EXPECT_EQ(RunDriven("pick e; "
                        "c=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save Session As$') && "
                        "for i in $(seq 50); do xprop -id $c WM_TRANSIENT_FOR | grep -q 'window id' && break; "
                        "sleep 0.1; done; "
                        "xprop -id $c WM_CLASS WM_TRANSIENT_FOR >chooser.txt; "
                        "xdotool windowfocus --sync $c key Escape; "
                        "pick x"),
        0);
    const Lines window = ReadLines(folder() / "window.txt");
    ASSERT_EQ(window.size(), 1u);
    char main[32];
    std::snprintf(main, sizeof main, "0x%lx", std::stoul(window[0]));
    EXPECT_EQ(ReadLines(folder() / "chooser.txt"),
        (Lines {"WM_CLASS(STRING) = \"standhost\", \"Standhost\"",
            "WM_TRANSIENT_FOR(WINDOW): window id # " + std::string(main)}));
}

INSTANTIATE_TEST_SUITE_P(Choosers, RealChooserRun, testing::ValuesIn(kChoosers),
    [](const testing::TestParamInfo<Chooser>& info) { return std::string(info.param.name); });

// The organ's sessions as a user keeps them, all through the menu by keys
// and the chooser: saved, a drawbar dragged, saved under another name, the
// first opened and saved again, the second opened, Alt+F X. The first and
// its copy are alike and unlike the second; the last session at exit is the
// second, and the next start brings it back, as its own exit shows.
TEST_F(ChooserRun, SessionsKeepTheOrgansStateThroughOpenExitAndRestart)
{
    Install(nullptr);
    InstallOrgan();
    // The chooser answers only once the window lies under its cover, so
    // that the cover gone after an answer tells the window takes keys again.
    InstallChooser("'" + std::string(Q9_XWAIT) +
        "' covered Q9 || exit 1\n"
        "answer=$(head -n1 answers.txt); sed -i 1d answers.txt; printf %s \"$PWD/$answer\"\n");
    std::ofstream(folder() / "answers.txt") << "take.q9s\nmoved.q9s\ntake.q9s\nback.q9s\nmoved.q9s\n";
    const std::string driver =
        "answered() { for i in $(seq 100); do [ $(wc -l <answers.txt) -le $1 ] && break; sleep 0.1; done; "
        "\"$xwait\" uncovered Q9; }; "
        "pick e; answered 4; "
        // The upper manual's 8' drawbar, pulled out at the start, pushed in
        // by its handle: the button is let go once the editor has drawn it
        // moved, since it follows the pointer for as long as the button is
        // down.
        "client=$(xwininfo -id $(cat window.txt) -children | awk '/ 786x493\\+0\\+/ {print $1}'); "
        "bar() { import -window $client -crop 40x260+486+0 rgb:- | md5sum; }; before=$(bar); "
        "xdotool mousemove --window $client 506 134 mousedown 1 mousemove_relative 0 -30; "
        "for i in $(seq 100); do [ \"$(bar)\" != \"$before\" ] && break; sleep 0.1; done; xdotool mouseup 1; "
        "pick e; answered 3; pick o; answered 2; pick e; answered 1; pick o; answered 0; "
        "pick x";
    EXPECT_EQ(RunDriven(driver), 0);
    EXPECT_TRUE(ReadLines(folder() / "answers.txt").empty()) << "every chooser was asked";
    const std::string take = Bytes(folder() / "take.q9s");
    ASSERT_GT(take.size(), 56u);
    EXPECT_TRUE(Bytes(folder() / "moved.q9s") != take) << "the drawbar moved the state";
    EXPECT_TRUE(Bytes(folder() / "back.q9s") == take) << "Open Session brought the first back";
    EXPECT_TRUE(Bytes(folder() / "LastSession.q9s") == Bytes(folder() / "moved.q9s"));
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_TRUE(Bytes(folder() / "LastSession.q9s") == Bytes(folder() / "moved.q9s")) << "the restart kept it";
    EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
}

}  // namespace
