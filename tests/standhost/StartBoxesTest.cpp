// A start without the plug-in as a user sees it on a display: a box, then a
// second one, each taken away with Return, and the program ends with 1.
#include "StandHostRun.h"

namespace {

TEST_F(StandHost, WithoutThePlugInTwoBoxesComeOneAfterTheOtherAndReturnEndsWithOne)
{
    Install(nullptr);
    environment = "Q9_MSGBOX=dialog";
    // The script never runs: no window comes up; it only keeps the driver
    // from waiting for one.
    EXPECT_EQ(RunDriven(AnswerBox("Return") + "; " + AnswerBox("Return"), "", kExitStep), 1);
    const Lines boxes = ReadLines(folder() / "boxes.txt");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0], boxes[1]) << "two boxes, not one";
}

}  // namespace
