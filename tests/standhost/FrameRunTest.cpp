// The frame window as the desktop sees it, with the trace plug-in's editor.
#include "StandHostRun.h"

namespace {

// An editor far larger than the screen (1280 x 1024) gets a frame that fits
// it; the frame tells window managers and docks the program's own class.
TEST_F(StandHost, TheFrameFitsTheScreenAndNamesItsProgram)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(RunDriven("xwininfo -name Q9 >frame.txt; xprop -name Q9 WM_CLASS >class.txt; "
                        "for i in 1 2 3; do xdotool key alt+f; sleep 0.7; xdotool key x; sleep 1; "
                        "kill -0 $pid 2>/dev/null || break; done",
                  "rect=30000x30000"),
        0);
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

}  // namespace
