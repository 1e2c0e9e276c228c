// A file chooser the organ opens from its own File menu: standhost's window
// goes on living under it as under a chooser of its own, and takes no input
// meanwhile.
#include "StandHostRun.h"

namespace {

class PluginChooser : public StandHost {
protected:
    // The run must not be told to cancel every chooser.
    void SetUp() override { environment = "Q9_FILEDIALOG="; }
};

// "Import Single ..." picked from the editor's File menu by clicks. While
// the stand-in chooser takes its second, Alt+F X typed at the main window
// would end the program: the loop turns under the chooser and lets the keys
// go by, so the program is still there once the chooser has given up (a
// loop that waited would take them after it). Then the window takes keys
// again and Alt+F X ends it.
TEST_F(PluginChooser, TheMainWindowTakesNoInputWhileTheOrgansChooserRuns)
{
    Install(nullptr);
    InstallOrgan();
    const fs::path chooser = folder() / "q9-filedialog";
    std::ofstream(chooser) << "#!/bin/sh\n"
                              "echo chooser >marks.txt\n"
                              "xdotool key alt+f; sleep 0.3; xdotool key x\n"
                              "sleep 1\n"
                              "echo answered >>marks.txt\n";
    fs::permissions(chooser, fs::perms::owner_all, fs::perm_options::add);
    // The File menu at the top of the editor's keyboard page, then its
    // fourth entry.
    const std::string xwait = std::string("'") + Q9_XWAIT + "'";
    const std::string driver =
        "client=$(xwininfo -id $(cat window.txt) -children | awk '/ 786x493\\+0\\+/ {print $1}'); "
        "xdotool mousemove --window $client 100 10 click 1; " +
        xwait +
        " popup; "
        "xdotool mousemove --window $client 100 75 click 1; "
        "for i in $(seq 100); do grep -q answered marks.txt 2>/dev/null && break; sleep 0.1; done; "
        // Once the menu opens and closes again, every key before it is handled.
        "pick Escape; " +
        xwait +
        " nopopup; "
        "kill -0 $pid 2>/dev/null && echo alive >alive.txt; "
        "pick x";
    EXPECT_EQ(RunDriven(driver), 0);
    EXPECT_EQ(ReadLines(folder() / "marks.txt"), (Lines {"chooser", "answered"})) << "the organ asked its chooser";
    EXPECT_EQ(ReadLines(folder() / "alive.txt"), Lines {"alive"}) << "the keys typed under the chooser did nothing";
    EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
}

// "Export Single ..." from the editor's File menu, answered in the real
// chooser as a desktop has it (GTK 2 beside GTK 3): the edit buffer is
// written as a program file where the typed path says.
TEST_F(PluginChooser, ExportSingleWritesTheProgramWhereTheRealChooserSays)
{
    Install(nullptr);
    InstallOrgan();
    fs::copy_file(Q9_CHOOSER, folder() / "q9-filedialog");
    // The File menu, then its seventh entry.
    const std::string driver =
        "client=$(xwininfo -id $(cat window.txt) -children | awk '/ 786x493\\+0\\+/ {print $1}'); "
        "xdotool mousemove --window $client 100 10 click 1; \"$xwait\" popup; "
        "xdotool mousemove --window $client 100 123 click 1; "
        "c=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save$') && xdotool windowfocus --sync $c && "
        "xdotool key ctrl+a BackSpace && xdotool type --delay 2 \"$PWD/single\" && xdotool key Return; "
        "for i in $(seq 100); do [ -s single.q9p ] && break; sleep 0.1; done; "
        "pick x";
    EXPECT_EQ(RunDriven(driver), 0);
    EXPECT_GT(fs::file_size(folder() / "single.q9p"), 0u);
    EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
}

}  // namespace
