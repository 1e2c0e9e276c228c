// A Q9.001 that takes the program down while it loads, met at the next starts.
#include "StandHostRun.h"

namespace {

const char kLoadAgain[] = "Orvex Q9: Q9.001 crashed while loading last time. Load it again?";

// A library that crashes in its entry takes every start down that loads it:
// from the start after the crash on, the program asks before it loads it.
// No, the answer of a box nobody can see, ends the start with status 1 (the
// library not entered) and the stored working folder kept, and the next
// start asks again. Yes loads it: it crashes once more, and is asked about
// again, until the start at which it loads; the start after that is a clean
// one.
TEST_F(StandHost, ACrashWhileLoadingIsAskedAboutAtEveryStartUntilALoad)
{
    Install(Q9_TRACE_PLUGIN);
    Seed("WorkDir", "/music/sessions");
    EXPECT_NE(Run("crash-entry"), 0);
    EXPECT_FALSE(Contains(Messages(), "crashed"));
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(Run("crash-entry", kExitStep), 1);
        EXPECT_EQ(Messages(), Lines {std::string(kLoadAgain) + " [No]"});
    }
    EXPECT_EQ(Stored("WorkDir"), "/music/sessions");

    environment = "Q9_MSGBOX=dialog";
    const int status = RunDriven(AnswerBox("Return"), "crash-entry", kExitStep);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 1) << "the library was not entered";
    EXPECT_EQ(RunDriven(AnswerBox("Return"), "", kExitStep), 0);
    EXPECT_EQ(ReadLines(folder() / "boxes.txt").size(), 2u);
    EXPECT_EQ(Calls(1).size(), 1u) << "the library was not loaded and closed";
    environment.clear();
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_EQ(Messages(), Lines {});
}

// With a last session, Yes to loading the library again brings the question
// whether to restore the session, which may be what brought it down: No
// starts without it. The start after that is a clean one again.
TEST_F(StandHost, AfterACrashWhileLoadingTheLastSessionIsRestoredOnlyWhenAsked)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(Run("", kExitStep), 0);
    ASSERT_TRUE(fs::exists(folder() / "LastSession.q9s"));
    EXPECT_NE(Run("crash-entry"), 0);

    fs::remove(folder() / "trace.log");
    environment = "Q9_MSGBOX=dialog";
    EXPECT_EQ(RunDriven(AnswerBox("Return") + "; " + AnswerBox("Escape"), "", kExitStep), 0);
    EXPECT_EQ(ReadLines(folder() / "boxes.txt").size(), 2u);
    EXPECT_EQ(Calls(1).size(), 1u) << "the library was not loaded and closed";
    EXPECT_TRUE(Calls(24).empty()) << "the last session was restored";

    environment.clear();
    fs::remove(folder() / "trace.log");
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_EQ(Messages(), Lines {});
    EXPECT_EQ(Calls(24).size(), 1u);
}

}  // namespace
