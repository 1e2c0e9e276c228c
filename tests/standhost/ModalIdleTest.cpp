// The editor keeps its idle time while the user sits in a dialog or in
// front of a message box: both run their own loop, and the host's view timer
// must go on reaching the plug-in from inside it.
#include "StandHostRun.h"

namespace {

// Two seconds' worth at 20 Hz.
constexpr long kEnoughIdleCalls = 40;

// The driver's part while the modal window is up: the plug-in's idle calls
// counted when the window is on the screen and once enough more have come
// (20 s at most), and whether it is still up then; then the key that ends it.
std::string CountIdleUnder(const std::string& title, const std::string& endKey)
{
    const std::string window = "--onlyvisible --name '^" + title + "$'";
    return "timeout 20 xdotool search --sync " + window +
        " >/dev/null; n=$(grep -c '^19 ' trace.log); echo $n >idle-open.txt; "
        "for i in $(seq 200); do [ $(grep -c '^19 ' trace.log) -ge $((n + " +
        std::to_string(kEnoughIdleCalls) +
        ")) ] && break; sleep 0.1; done; grep -c '^19 ' trace.log >idle-later.txt; xdotool search " + window +
        " >still-up.txt; xdotool key " + endKey;
}

class ModalIdle : public StandHost {
protected:
    // Idle calls the plug-in got while the driver watched the window.
    long IdleCalls()
    {
        const Lines open = ReadLines(folder() / "idle-open.txt"), later = ReadLines(folder() / "idle-later.txt");
        if (open.empty() || later.empty())
            return -1;
        return std::stol(later[0]) - std::stol(open[0]);
    }
    bool StayedUp() { return !ReadLines(folder() / "still-up.txt").empty(); }
};

TEST_F(ModalIdle, TheEditorIdlesWhileADialogIsOpen)
{
    Install(Q9_TRACE_PLUGIN);
    // MIDI Settings, then Exit once it is closed.
    EXPECT_EQ(RunDriven(CountIdleUnder("MIDI Settings", "Escape"), "idle", "1205 " + kExitStep), 0);
    EXPECT_TRUE(StayedUp());
    EXPECT_GE(IdleCalls(), kEnoughIdleCalls);
    EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
}

TEST_F(ModalIdle, TheEditorIdlesWhileAMessageBoxIsOpen)
{
    Install(Q9_TRACE_PLUGIN);
    // The damaged last session is reported in a box while the program
    // starts; Return takes it away and the start goes on to the Exit.
    std::ofstream(folder() / "LastSession.q9s") << "not a session";
    environment = "Q9_MSGBOX=dialog";
    EXPECT_EQ(RunDriven(CountIdleUnder("Orvex Q9", "Return"), "idle", kExitStep), 0);
    EXPECT_TRUE(StayedUp());
    EXPECT_GE(IdleCalls(), kEnoughIdleCalls);
}

}  // namespace
