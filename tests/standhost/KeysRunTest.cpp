// The computer keyboard, the menus and the ways out as a musician meets
// them, with the program's MIDI output watched by a monitor on a JACK server
// of the test's own: every note the keys play goes out there.
#include "JackServer.h"
#include "StandHostRun.h"

#include <csignal>
#include <memory>

namespace {

// How many popups of a menu are on the screen, and the wait for one to be
// up and for all to be gone, for the shell commands of a driver.
const std::string kMenuWaits =
    "menus() { for w in $(xdotool search --onlyvisible --maxdepth 1 --name ''); do "
    "xprop -id $w _NET_WM_WINDOW_TYPE; done | grep -c _MENU; }; "
    "menu_up() { for i in $(seq 50); do kill -0 $pid 2>/dev/null && [ $(menus) -eq 0 ] || break; sleep 0.1; "
    "done; }; "
    "menu_gone() { for i in $(seq 50); do kill -0 $pid 2>/dev/null && [ $(menus) -gt 0 ] || break; sleep 0.1; "
    "done; }; ";

class KeysRun : public StandHost {
protected:
    void SetUp() override
    {
        if (!JackServer::Installed())
            GTEST_SKIP() << "jackd is not installed";
        Install(Q9_TRACE_PLUGIN);
        server = std::make_unique<JackServer>(44100, 256);
        ASSERT_TRUE(server->Running());
        monitor = server->ClientName("monitor");
        const std::string command = "cd '" + folder().string() + "' && JACK_DEFAULT_SERVER=" + server->Name() +
            " stdbuf -oL jack_midi_dump " + monitor + " >>midi.txt 2>/dev/null & echo $! >'" +
            (folder() / "monitor.pid").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(
            WaitFor([&] { return server->Tool("sh -c 'jack_lsp | grep -qx " + monitor + ":input'") == 0; }, 20));
        environment = "JACK_DEFAULT_SERVER=" + server->Name() +
            " JACK_NO_AUDIO_RESERVATION=1 Q9_MIDI_BACKEND=jack Q9_FILEDIALOG=cancel";
        Seed("MidiOut1", (monitor + ":input").c_str());
        // The server's own port, so that no audio settings come up.
        Seed("AudioPort", "ASIO");
    }

    void TearDown() override
    {
        const Lines pid = ReadLines(folder() / "monitor.pid");
        if (!pid.empty())
            std::system(("kill " + pid[0]).c_str());
    }

    // The notes that went out, as "on 50" and "off 50".
    Lines Notes()
    {
        Lines notes;
        for (const std::string& line : ReadLines(folder() / "midi.txt")) {
            unsigned status = 0, note = 0, velocity = 0;
            if (std::sscanf(line.c_str(), "%*d: %x %x %x", &status, &note, &velocity) != 3)
                continue;
            if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80)
                notes.push_back(((status & 0xF0) == 0x90 && velocity ? "on " : "off ") + std::to_string(note));
        }
        return notes;
    }

    std::unique_ptr<JackServer> server;
    // The client that keeps the notes that went out.
    std::string monitor;
};

// Keys typed while a menu is open belong to the menu alone: Alt+F O opens
// the chooser, Alt+D Down and Alt+F Right move in the menu; none plays a
// note (O and the keys after it are note keys) or reaches the editor.
TEST_F(KeysRun, KeysThatDriveAMenuPlayNoNoteAndReachNoEditor)
{
    struct Case {
        const char* what;
        const char* keys;
    };
    const Case cases[] = {
        {"Alt+F O", "xdotool key alt+f; menu_up; xdotool key o; menu_gone"},
        {"Alt+D Down", "xdotool key alt+d; menu_up; xdotool key Down; xdotool key Escape; menu_gone"},
        {"Alt+F Right", "xdotool key alt+f; menu_up; xdotool key Right; xdotool key Escape; menu_gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder() / "trace.log");
        std::ofstream(folder() / "midi.txt", std::ios::trunc).flush();
        EXPECT_EQ(RunDriven(kMenuWaits + c.keys +
                      "; for i in 1 2 3; do xdotool key alt+f; menu_up; xdotool key x; menu_gone; "
                      "kill -0 $pid 2>/dev/null || break; done"),
            0);
        EXPECT_EQ(Notes(), Lines {});
        EXPECT_EQ(Calls(59), Lines {});
        EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
    }
}

// Every way out lets go of a held note before the MIDI ports close and ends
// as File, Exit does, keeping the last session and the settings: the close
// box, the signals of a logout, of a closed terminal and of Ctrl+C, and the
// loss of the X display (a private one, which the case ends), also under the
// organ's editor, which has a connection of its own to the display.
TEST_F(KeysRun, EveryWayOutLetsGoOfHeldNotesAndKeepsTheSession)
{
    struct Case {
        const char* what;
        const char* out;  // a shell command, the program's id in $pid; null: the close box
        bool ownDisplay;
        bool organ;  // the organ in place of the trace plug-in, from this case on
    };
    const Case cases[] = {
        {"close box", nullptr, false, false},
        {"SIGTERM", "kill -TERM $pid", false, false},
        {"SIGHUP", "kill -HUP $pid", false, false},
        {"SIGINT", "kill -INT $pid", false, false},
        {"lost display", "kill $(cat xvfb.pid)", true, false},
        {"lost display under the organ's editor", "kill $(cat xvfb.pid)", true, true},
    };
    // A program started in the background has Ctrl+C ignored; a terminal's
    // would not.
    const std::string common = environment + " env --default-signal=HUP,INT";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.organ)
            InstallOrgan();
        fs::remove(folder() / "LastSession.q9s");
        fs::remove_all(folder() / "cfg");
        Seed("MidiOut1", (monitor + ":input").c_str());
        Seed("AudioPort", "ASIO");
        std::ofstream(folder() / "midi.txt", std::ios::trunc).flush();
        std::string display;
        if (c.ownDisplay) {
            fs::remove(folder() / "display.txt");
            ASSERT_EQ(std::system(("cd '" + folder().string() +
                          "' && { Xvfb -displayfd 1 -nolisten tcp -noreset >display.txt 2>/dev/null & echo $! "
                          ">xvfb.pid; }")
                                      .c_str()),
                0);
            ASSERT_TRUE(WaitFor([&] { return !ReadLines(folder() / "display.txt").empty(); }, 20));
            display = "DISPLAY=:" + ReadLines(folder() / "display.txt")[0] + " ";
        }
        environment = display + common;
        Start("");
        // No window manager runs here to give the window the keyboard once
        // the one before it has gone: the test does, as a desktop would.
        ASSERT_EQ(std::system((display + "timeout 20 " +
                      "sh -c 'w=$(xdotool search --sync --onlyvisible --name \"^Q9$\" | head -1); "
                      "xdotool windowfocus --sync $w'")
                                  .c_str()),
            0);
        ASSERT_EQ(std::system((display + "xdotool keydown x").c_str()), 0);
        EXPECT_TRUE(WaitFor([&] { return Notes() == Lines {"on 50"}; }, 20));
        int status = -1;
        if (c.out) {
            const std::string out = "cd '" + folder().string() + "' && pid=$(cat pid.txt) && " + c.out;
            EXPECT_EQ(std::system(out.c_str()), 0);
            status = Ended();
        } else {
            status = Close();
        }
        if (!c.ownDisplay)
            std::system("xdotool keyup x");
        EXPECT_EQ(status, 0);
        // A cycle that the server dropped would have taken the note-off
        // with it: the failure says which clients it found unfinished.
        EXPECT_TRUE(WaitFor(
            [&] {
                return Notes() == (Lines {"on 50", "off 50"});
            },
            20))
            << Notes().size() << " notes; " << server->Unfinished();
        EXPECT_TRUE(fs::exists(folder() / "LastSession.q9s"));
        EXPECT_EQ(fs::path(Stored("WorkDir")), fs::canonical(folder()));
    }
}

// A player holds two notes that MIDI Through passes on to the monitor; File,
// Exit lets go of both there before the output closes.
TEST_F(KeysRun, NotesHeldThroughMidiThroughAreLetGoOfAtExit)
{
    const std::string player = server->ClientName("player");
    const std::string pidFile = (folder() / "player.pid").string();
    ASSERT_EQ(std::system(("JACK_DEFAULT_SERVER=" + server->Name() + " '" + Q9_JACK_NOTE + "' --hold " + player +
                  " 0 60 64 >/dev/null 2>&1 & echo $! >'" + pidFile + "'")
                              .c_str()),
        0);
    struct Ender {
        ~Ender() { std::system(("kill $(cat '" + pid + "')").c_str()); }
        std::string pid;
    } ender {pidFile};
    const auto connected = [&](const std::string& from, const std::string& to) {
        return server->Tool("sh -c 'jack_lsp -c " + from + " | grep -q " + to + "'") == 0;
    };
    ASSERT_TRUE(WaitFor([&] { return server->Tool("sh -c 'jack_lsp | grep -qx " + player + ":out'") == 0; }, 20));
    Seed("Midi1", (player + ":out").c_str());
    WriteRegistryInt("MIDI Through", 1);
    Start("");
    ASSERT_TRUE(WaitFor([&] { return connected(player + ":out", "standhost-midi:midi_in"); }, 20));
    ASSERT_TRUE(WaitFor([&] { return connected(monitor + ":input", "standhost-midi:midi_out_1"); }, 20));
    ASSERT_EQ(std::system(("kill -USR1 $(cat '" + pidFile + "')").c_str()), 0);
    ASSERT_TRUE(WaitFor(
        [&] {
            return Notes() == (Lines {"on 60", "on 64"});
        },
        20))
        << Notes().size() << " notes; " << server->Unfinished();
    const std::string xwait = std::string("'") + Q9_XWAIT + "'";
    ASSERT_EQ(std::system(("timeout 20 xdotool search --sync --onlyvisible --name '^Q9$' >/dev/null && " + xwait +
                  " focus Q9 && xdotool key alt+f && " + xwait + " popup && xdotool key x")
                              .c_str()),
        0);
    EXPECT_EQ(Ended(), 0);
    EXPECT_TRUE(WaitFor(
        [&] {
            return Notes() == (Lines {"on 60", "on 64", "off 60", "off 64"});
        },
        20))
        << Notes().size() << " notes; " << server->Unfinished();
}

}  // namespace
