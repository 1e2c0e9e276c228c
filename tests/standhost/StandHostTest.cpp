#include "StandHostRun.h"

#include <functional>
#include <regex>

namespace {

TEST_F(StandHost, AStartThatFailsSaysWhyAndEndsWithStatusOne)
{
    struct Case {
        const char* what;
        const char* library;
        const char* setup;
        bool notFound;
        const char* said = nullptr;  // before the last message
    };
    const Case cases[] = {
        {"no Q9.001", nullptr, "", true},
        {"no entry", Q9_NO_ENTRY_LIBRARY, "", false},
        {"entry answers no effect", Q9_TRACE_PLUGIN, "null-entry", false},
        {"no editor rectangle", Q9_TRACE_PLUGIN, "no-rect", false},
        {"a 0 x 0 editor", Q9_TRACE_PLUGIN, "rect=0x0", false,
            "Orvex Q9: The editor of Q9.001 asks for a size of 0 x 0, which cannot be shown."},
        {"a negative editor", Q9_TRACE_PLUGIN, "rect=-20x300", false,
            "Orvex Q9: The editor of Q9.001 asks for a size of -20 x 300, which cannot be shown."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder());
        fs::create_directories(folder());
        Install(c.library);
        Seed("WorkDir", "/music/sessions");
        // Exit, should the start wrongly go on to show the frame.
        EXPECT_EQ(Run(c.setup, kExitStep), 1);
        EXPECT_EQ(Stored("WorkDir"), "/music/sessions") << "a start that never read it wrote it over";
        const Lines messages = Messages();
        EXPECT_EQ(Contains(messages, "Orvex Q9: Q9.001 not found !"), c.notFound);
        if (c.said) {
            EXPECT_TRUE(Contains(messages, c.said)) << messages[0];
        }
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "Orvex Q9: Couldn't initialize the Q9 !");
        // No editor was ever opened in a window.
        EXPECT_FALSE(Contains(Trace(), "14"));
    }
}

// Its standard error a pipe nobody reads any more: the message is lost, and
// the start ends as it would have (not by SIGPIPE, status 141). The FIFO is
// opened for reading and writing, then the reading end is closed, so that
// no reader is left before the program writes.
TEST_F(StandHost, AStandardErrorNobodyReadsIsNoEnd)
{
    Install(nullptr);
    const std::string command = Launch("", kExitStep) +
        " sh -c 'mkfifo errors && exec 3<>errors 4>errors 3<&- && exec ./standhost 2>&4 4>&-'; echo $? >status.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadLines(folder() / "status.txt"), (Lines {"1"}));
}

// Without a display the program says so and ends; the toolkit never gets
// the chance to abort.
TEST_F(StandHost, NoDisplayIsAClearMessage)
{
    Install(Q9_TRACE_PLUGIN);
    const std::string command = "cd '" + folder().string() +
        "' || exit 1; DISPLAY= Q9_CONFIG_DIR=cfg ./standhost 2>stderr.txt; echo $? >status.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadLines(folder() / "status.txt"), (Lines {"1"}));
    EXPECT_TRUE(Contains(Messages(), "cannot open the X display"));
    EXPECT_TRUE(Trace().empty());
}

// From start to Exit: the plug-in is opened, its editor opened in the
// frame, the frame sized to the editor again once the menu is on, the
// silent port starts it and stops it, its state is kept as the last
// session, and it is closed.
TEST_F(StandHost, ComesUpAndGoesDownInOrder)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_EQ(
        Trace(), (Lines {"50", "0", "13", "14", "12 0", "13", "10 44100", "12 1", "12 0", "23", "50", "15", "1"}));
    EXPECT_TRUE(fs::exists(folder() / "LastSession.q9s"));
    EXPECT_TRUE(Messages().empty()) << Messages()[0];

    // "WorkDir" was missing: the program's folder, written at exit.
    EXPECT_EQ(fs::path(Stored("WorkDir")), fs::canonical(folder()));
}

TEST_F(StandHost, TheCloseBoxEndsItWithStatusZero)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(Run("", "", true), 0);
    const Lines trace = Trace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(Lines(trace.end() - 3, trace.end()), (Lines {"50", "15", "1"}));
}

// The plug-in loaded again (command 1000): the new editor opens in the new
// main window, and the program still ends cleanly.
TEST_F(StandHost, TheReloadOpensTheNewEditorInTheMainWindow)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(Run("", "1000 menu " + kExitStep), 0);
    EXPECT_EQ(Calls(0).size(), 2u) << "opened twice";
    EXPECT_EQ(Calls(14).size(), 2u) << "two editors";
    EXPECT_EQ(Calls(1).size(), 2u) << "closed twice";
    EXPECT_TRUE(Contains(Output(), "popup \"&File\"")) << "the menu is on the new window";
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
}

// The menu as a user finds it at start: nothing loaded, so Play and Loop
// greyed; no device port, so both port items greyed; Stop Audio turns into
// Run Audio.
TEST_F(StandHost, TheMenuShowsWhatCanBeDone)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(Run("", "menu 1200 menu " + kExitStep), 0);
    const Lines menu = Output();
    const auto first = std::find(menu.begin(), menu.end(), "end");
    ASSERT_NE(first, menu.end());
    const Lines before(menu.begin(), first), after(first + 1, menu.end());
    for (const char* item :
        {"  1155 \"&Play\" grey", "  1156 \"&Loop\" grey", "    1212 \"&Soundcard\" grey", "    1214 \"&ASIO\" grey",
            "  1200 \"Stop &Audio\"", "  1001 \"&Open Session...\"", "  1010 \"&Open MIDI-File...\""})
        EXPECT_EQ(std::count(before.begin(), before.end(), item), 1) << item;
    EXPECT_EQ(std::count(after.begin(), after.end(), "  1200 \"Run &Audio\""), 1);
}

// The plug-in's state survives an exit and the next start: the last
// session is written at exit and given back to the plug-in at start.
TEST_F(StandHost, TheLastSessionComesBackAtTheNextStart)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_TRUE(Calls(24).empty());
    ASSERT_TRUE(fs::exists(folder() / "LastSession.q9s"));
    EXPECT_EQ(fs::file_size(folder() / "LastSession.q9s"), 56u + 16u);
    fs::remove(folder() / "trace.log");
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_EQ(Calls(24), (Lines {"0 16 0"}));
    EXPECT_TRUE(Messages().empty());

    // A damaged one is reported and the start goes on.
    std::ofstream(folder() / "LastSession.q9s") << "not a session";
    fs::remove(folder() / "trace.log");
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_TRUE(Calls(24).empty());
    EXPECT_EQ(Messages(), (Lines {"Orvex Q9: Not a valid Orvex Q9 file."}));
}

// The organ's own last session with its chunk spoilt: the file passes as a
// session, the organ refuses the chunk. The start says so, and the exit keeps
// the file under another name before it writes the new one.
TEST_F(StandHost, ALastSessionTheOrganRefusesIsToldAndKept)
{
    Install(nullptr);
    InstallOrgan();
    EXPECT_EQ(Run("", kExitStep), 0);
    const fs::path last = folder() / "LastSession.q9s";
    const std::string good = Bytes(last);
    ASSERT_GT(good.size(), 56u);
    // The file up to the chunk, with the chunk's length as given.
    const auto withChunk = [&](const std::string& length, std::size_t size) {
        std::string bytes = good.substr(0, 52);
        bytes.append(length).append(size, '\0');
        return bytes;
    };
    struct Case {
        const char* what;
        std::function<std::string()> spoilt;
    };
    const Case cases[] = {
        {"the chunk's tag flipped",
            [&] {
                std::string bytes = good;
                bytes[56] = char(~bytes[56]);
                return bytes;
            }},
        {"a chunk of zeros", [&] { return withChunk(good.substr(52, 4), good.size() - 56); }},
        {"a chunk of 16 MiB", [&] { return withChunk(std::string("\0\0\0\1", 4), 16 << 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().filename().string().rfind("LastSession.damaged-", 0) == 0)
                fs::remove(entry.path());
        const std::string spoilt = c.spoilt();
        std::ofstream(last, std::ios::binary) << spoilt;
        EXPECT_EQ(Run("", kExitStep), 0);
        EXPECT_TRUE(Contains(Messages(), "Orvex Q9: Not a valid Orvex Q9 file."));
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("LastSession.damaged-", 0) == 0 && name.size() > 24 && name.ends_with(".q9s"))
                kept.push_back(entry.path());
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(Bytes(kept[0]) == spoilt);
        EXPECT_EQ(Bytes(last).substr(0, 32), good.substr(0, 32)) << "a new last session";
    }
}

// Two instances in one folder: the one still running at the other's exit
// changed neither its folder nor its MIDI values, so its exit leaves what the
// other wrote.
TEST_F(StandHost, UnchangedSettingsAreNotWrittenAtExit)
{
    Install(Q9_TRACE_PLUGIN);
    Seed("WorkDir", folder().c_str());
    UseSettings();
    WriteRegistryInt("MIDI Through", 0);
    Start("");
    ASSERT_EQ(std::system("timeout 20 xdotool search --sync --onlyvisible --name '^Q9$' >/dev/null"), 0);
    Seed("WorkDir", "/tmp");
    WriteRegistryInt("MIDI Through", 1);
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(Stored("WorkDir"), "/tmp");
    EXPECT_EQ(StoredInt("MIDI Through"), 1);
}

// Keys typed into the window as a user types them: Shift+1 (held, it counts
// once) and F1 reach the editor as its shortcuts, Ctrl+Up as a virtual key;
// Alt+F X ends the program with status 0. The editor's frame holds it under the menu, with
// the host's icon.
TEST_F(StandHost, KeysReachTheEditorAndAltFXExits)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(RunDriven("xwininfo -name Q9 -children >geometry.txt; xprop -name Q9 _NET_WM_ICON >icon.txt; "
                        "xdotool keydown shift+1; sleep 1; xdotool keyup shift+1; xdotool key F1; "
                        "xdotool key ctrl+Up; xdotool key F9; "
                        "pick x"),
        0);
    EXPECT_EQ(Calls(59), (Lines {"49 0 1", "113 0 1", "0 12 8"}));
    bool client = false;
    for (const std::string& line : ReadLines(folder() / "geometry.txt"))
        client = client || line.find(" 600x400+0+") != std::string::npos;
    EXPECT_TRUE(client) << "the editor's 600 x 400 fill the client area";
    EXPECT_TRUE(Contains(ReadLines(folder() / "icon.txt"), "Icon (48 x 48)")) << "the main icon is on the frame";
    // Under the leak sanitizer its summary of suppressed toolkit caches may follow.
    EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
}

// Another maker's instrument as "Q9.001": amsynth's 600 x 400 editor fills
// the frame's client area just under the menu and the frame is no larger.
// It has no "OXWindow" window, so its own window, the first in the client
// area, takes the keyboard; Alt+F X still reaches the menu and ends the
// program with status 0.
TEST_F(StandHost, AThirdPartyEditorFillsTheFrameUnderTheMenu)
{
    if (!fs::exists(Q9_AMSYNTH))
        GTEST_SKIP() << Q9_AMSYNTH << " is not installed";
    Install(Q9_AMSYNTH);
    leavesCachesBehind = true;
    Start("");
    const std::string xwait = std::string("'") + Q9_XWAIT + "'";
    std::string look =
        "cd '" + folder().string() + "' && timeout 30 xdotool search --sync --onlyvisible --name '^Q9$' >/dev/null";
    look += " && " + xwait + " focus Q9 && w=$(xdotool search --onlyvisible --name '^Q9$') && ";
    look += "xwininfo -id $w >frame.txt && xwininfo -id $w -tree >tree.txt && "
            "printf '0x%x\\n' $(xdotool getwindowfocus) >focus.txt && xdotool key alt+f && ";
    look += xwait + " popup && xdotool key x";
    ASSERT_EQ(std::system(look.c_str()), 0);
    EXPECT_EQ(Ended(), 0);

    // The client window one level down, the editor's window two.
    const Lines tree = ReadLines(folder() / "tree.txt");
    int width = 0, height = 0, menu = -1;
    const std::regex client(R"(^     0x[0-9a-f]+ .*  (\d+)x(\d+)\+0\+(\d+)  )");
    for (const std::string& line : tree) {
        std::smatch found;
        if (std::regex_search(line, found, client)) {
            width = std::stoi(found[1]);
            height = std::stoi(found[2]);
            menu = std::stoi(found[3]);
            break;
        }
    }
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 400);
    EXPECT_GT(menu, 0) << "the client area lies under the menu";
    const Lines frame = ReadLines(folder() / "frame.txt");
    EXPECT_TRUE(Contains(frame, "  Width: 600"));
    EXPECT_TRUE(Contains(frame, "  Height: " + std::to_string(400 + menu)));
    const Lines focus = ReadLines(folder() / "focus.txt");
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_TRUE(Contains(tree, "        " + focus[0] + " ")) << "the keyboard is with the editor's window";
    EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
}

}  // namespace
