// A Q9.001 that takes the program down while it loads, met at the next start.
#include "StandHostRun.h"

namespace {

// The crash ends the program at once; the next start says what happened and
// asks whether to restore the last session: No, the answer of a box nobody
// can see, starts without it. The start after that is a clean one again.
TEST_F(StandHost, ACrashWhileLoadingIsToldAtTheNextStart)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(Run("", kExitStep), 0);
    ASSERT_TRUE(fs::exists(folder() / "LastSession.q9s"));
    EXPECT_NE(Run("crash-entry"), 0);

    fs::remove(folder() / "trace.log");
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_TRUE(Contains(Messages(), "Orvex Q9: Q9.001 crashed while loading last time.")) << Messages().size();
    EXPECT_TRUE(Contains(Messages(), "Do you want to restore the last session?"));
    EXPECT_TRUE(Calls(24).empty()) << "the last session was restored";

    fs::remove(folder() / "trace.log");
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
    EXPECT_EQ(Calls(24).size(), 1u);
}

}  // namespace
