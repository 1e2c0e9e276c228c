// The signal of a logout or a shutdown while a dialog, a message box or a
// chooser is up, standhost's own or the organ's: no one stays to answer it,
// so it ends at once as its cancel and the usual shutdown runs, keeping the
// last session; a second signal while that runs changes nothing.
#include "JackServer.h"
#include "StandHostRun.h"

#include <memory>

namespace {

TEST_F(StandHost, ASignalEndsTheDialogThatIsUpAndTheSessionIsKept)
{
    Install(Q9_TRACE_PLUGIN);
    std::ofstream(folder() / "damaged.q9s") << "not a session";
    std::ofstream(folder() / "damaged.q9p") << "not a program";
    struct Case {
        const char* what;
        const char* title;  // the window that is up when the signal comes
        const char* environment;
        // The chooser beside the program: a stand-in that answers a damaged
        // file at once (and shows the boxes the real one shows), or the real
        // one, which waits for the user.
        bool realChooser;
        bool jack;  // a JACK server runs: the first start opens its dialog
        // The organ as the plug-in, with the height of the entry of its
        // editor's File menu that opens the window; 0: the trace plug-in.
        int organMenuEntry = 0;
    };
    // The organ's File menu: its fourth entry imports a program, its
    // seventh exports one.
    constexpr int kImportSingle = 75;
    constexpr int kExportSingle = 123;
    const Case cases[] = {
        {"the box of a damaged session", "Orvex Q9", "Q9_FILEDIALOG= Q9_MSGBOX=dialog Q9_FRAME_SCRIPT=1001", false,
            false},
        {"MIDI Settings", "MIDI Settings", "Q9_FRAME_SCRIPT=1205", false, false},
        {"the first start's ASIO Properties", "ASIO Properties", "JACK_NO_AUDIO_RESERVATION=1", false, true},
        {"a chooser", "Open", "Q9_FILEDIALOG=toolkit Q9_FRAME_SCRIPT=1001", true, false},
        {"the organ's chooser", "Save", "Q9_FILEDIALOG=toolkit", true, false, kExportSingle},
        {"the organ's box of a damaged program", "Orvex Q9", "Q9_FILEDIALOG= Q9_MSGBOX=dialog", false, false,
            kImportSingle},
    };
    fs::create_directory(folder() / "real");
    fs::copy_file(Q9_CHOOSER, folder() / "real" / "q9-filedialog");
    bool organInstalled = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder() / "LastSession.q9s");
        fs::remove_all(folder() / "cfg");
        fs::remove(folder() / "q9-filedialog");
        if (c.realChooser) {
            fs::copy_file(Q9_CHOOSER, folder() / "q9-filedialog");
        } else {
            std::ofstream(folder() / "q9-filedialog")
                << "#!/bin/sh\ncase \" $* \" in *\" message \"*) exec \"$PWD/real/q9-filedialog\" \"$@\";; esac\n"
                << "printf %s \"$PWD/damaged." << (c.organMenuEntry ? "q9p" : "q9s") << "\"\n";
            fs::permissions(folder() / "q9-filedialog", fs::perms::owner_all, fs::perm_options::add);
        }
        if (c.organMenuEntry && !organInstalled) {
            InstallOrgan();
            organInstalled = true;
        }
        std::unique_ptr<JackServer> server;
        environment = c.environment;
        if (c.jack) {
            if (!JackServer::Installed()) {
                std::printf("jackd is not installed: %s skipped\n", c.what);
                continue;
            }
            server = std::make_unique<JackServer>(44100, 256);
            ASSERT_TRUE(server->Running()) << server->Log();
            environment += " JACK_DEFAULT_SERVER=" + server->Name();
        }
        Start("");
        // The program's children (the chooser) are noted before the first
        // signal; the second comes once the window has gone, while the
        // shutdown runs.
        const std::string title = std::string("'^") + c.title + "$'";
        const std::string xwait = std::string("'") + Q9_XWAIT + "'";
        const std::string opens = c.organMenuEntry == 0
            ? std::string()
            : "timeout 20 xdotool search --sync --onlyvisible --name '^Q9$' >window.txt && " + xwait +
                " focus Q9 && "
                "client=$(xwininfo -id $(cat window.txt) -children | awk '/ 786x493\\+0\\+/ {print $1}') && "
                "xdotool mousemove --window $client 100 10 click 1 && " +
                xwait + " popup && xdotool mousemove --window $client 100 " + std::to_string(c.organMenuEntry) +
                " click 1 && ";
        const std::string signals = "cd '" + folder().string() + "' && " + opens +
            "timeout 20 xdotool search --sync --onlyvisible --name " + title +
            " >/dev/null && pid=$(cat pid.txt) && pgrep -P $pid >children.txt; date +%s%N >signalled.txt; "
            "kill -TERM $pid && "
            "for i in $(seq 100); do xdotool search --onlyvisible --name " +
            title + " >/dev/null || break; sleep 0.05; done; kill -TERM $pid 2>/dev/null; true";
        EXPECT_EQ(std::system(signals.c_str()), 0);
        const int status = Ended();
        const Lines signalled = ReadLines(folder() / "signalled.txt");
        const auto now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
        const long long took = signalled.empty() ? -1 : now.count() - std::stoll(signalled[0]) / 1000000;
        EXPECT_EQ(status, 0) << "seen ended " << took << " ms after the first signal";
        EXPECT_TRUE(fs::exists(folder() / "LastSession.q9s"));
        EXPECT_FALSE(Contains(Messages(), "could not be shown")) << "the chooser ended was told as failed";
        for (const std::string& child : ReadLines(folder() / "children.txt")) {
            const bool left = std::system(("kill -0 " + child + " 2>/dev/null").c_str()) == 0;
            EXPECT_FALSE(left) << "the chooser outlived the program";
            if (left)
                std::system(("kill -9 " + child).c_str());
        }
    }
}

}  // namespace
