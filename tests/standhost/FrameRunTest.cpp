// The frame window as the desktop sees it, with the trace plug-in's editor.
#include "StandHostRun.h"

namespace {

// An editor far larger than the screen (1280 x 1024) gets a frame that fits
// it; the frame tells window managers and docks the program's own class.
TEST_F(StandHost, TheFrameFitsTheScreenAndNamesItsProgram)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(
        RunDriven("xwininfo -name Q9 >frame.txt; xprop -name Q9 WM_CLASS >class.txt; pick x", "rect=30000x30000"), 0);
    int width = 0, height = 0;
    for (const std::string& line : ReadLines(folder() / "frame.txt")) {
        std::sscanf(line.c_str(), "  Width: %d", &width);
        std::sscanf(line.c_str(), "  Height: %d", &height);
    }
    EXPECT_GT(width, 600);
    EXPECT_LE(width, 1280);
    EXPECT_GT(height, 400);
    EXPECT_LE(height, 1024);
    EXPECT_EQ(ReadLines(folder() / "class.txt"), (Lines {"WM_CLASS(STRING) = \"standhost\", \"Standhost\""}));
    EXPECT_FALSE(Contains(Messages(), "Orvex Q9:")) << Messages()[0];
}

// A message of the shutdown (here the last session cannot be written: a
// folder has its name) comes up over a frame that is drawn whole: the area
// the closed File menu covered, under the bar where the popup hung, shows the
// editor again while the box is up, not black.
TEST_F(StandHost, TheShutdownMessageComesUpOverADrawnFrame)
{
    Install(nullptr);
    InstallOrgan();
    Seed("AudioPort", "Bogus");
    environment = "Q9_MSGBOX=dialog";
    RunDriven("mkdir LastSession.q9s; xwininfo -name Q9 >frame.txt; "
              "x=$(awk '/Absolute upper-left X:/ {print $4}' frame.txt); "
              "y=$(awk '/Absolute upper-left Y:/ {print $4}' frame.txt); "
              "pick x; timeout 30 xdotool search --sync --onlyvisible --name '^Orvex Q9$' >/dev/null && "
              "\"$xwait\" focus 'Orvex Q9'; "
              "for i in $(seq 100); do import -window root shot.png; convert shot.png -crop 120x60+$((x + 5))+$((y + "
              "35)) -colorspace Gray -format '%[fx:mean]' info: >mean.txt; "
              "awk '{ exit !($1 > 0.02) }' mean.txt && break; sleep 0.1; done; "
              "xdotool key Return");
    ASSERT_TRUE(Contains(ReadLines(folder() / "frame.txt"), "Absolute upper-left X:"));
    const Lines mean = ReadLines(folder() / "mean.txt");
    ASSERT_EQ(mean.size(), 1u);
    EXPECT_GT(std::stod(mean[0]), 0.02) << "the area of the closed menu is black";
}

}  // namespace
