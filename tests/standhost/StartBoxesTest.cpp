// A start without the plug-in as a user sees it on a display: a box, then a
// second one, each taken away with Return, and the program ends with 1.
#include "StandHostRun.h"

namespace {

TEST_F(StandHost, WithoutThePlugInTwoBoxesComeOneAfterTheOtherAndReturnEndsWithOne)
{
    Install(nullptr);
    environment = "Q9_MSGBOX=dialog";
    // Each box: wait until it is up, note its window, answer it once it has
    // the keyboard, wait until it has gone.
    const std::string answerBox = "timeout 20 xdotool search --sync --onlyvisible --name '^Orvex Q9$' >>boxes.txt; "
                                  "'" +
        std::string(Q9_XWAIT) +
        "' focus 'Orvex Q9'; xdotool key Return; "
        "for i in $(seq 50); do xdotool search --onlyvisible --name '^Orvex Q9$' | "
        "grep -qx \"$(tail -1 boxes.txt)\" || break; sleep 0.1; done";
    // The script never runs: no window comes up; it only keeps the driver
    // from waiting for one.
    EXPECT_EQ(RunDriven(answerBox + "; " + answerBox, "", kExitStep), 1);
    const Lines boxes = ReadLines(folder() / "boxes.txt");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0], boxes[1]) << "two boxes, not one";
}

}  // namespace
