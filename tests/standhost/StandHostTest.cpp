#include "StandHostRun.h"

namespace {

TEST_F(StandHost, AStartThatFailsSaysWhyAndEndsWithStatusOne)
{
    struct Case {
        const char* what;
        const char* library;
        const char* setup;
        bool notFound;
    };
    const Case cases[] = {
        {"no Q9.001", nullptr, "", true},
        {"no entry", Q9_NO_ENTRY_LIBRARY, "", false},
        {"entry answers no effect", Q9_TRACE_PLUGIN, "null-entry", false},
        {"no editor rectangle", Q9_TRACE_PLUGIN, "no-rect", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder());
        fs::create_directories(folder());
        Install(c.library);
        EXPECT_EQ(Run(c.setup), 1);
        const Lines messages = Messages();
        EXPECT_EQ(Contains(messages, "Orvex Q9: Q9.001 not found !"), c.notFound);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "Orvex Q9: Couldn't initialize the Q9 !");
        // No editor was ever opened in a window.
        EXPECT_FALSE(Contains(Trace(), "14"));
    }
}

// Without a display the program says so and ends; the toolkit never gets
// the chance to abort.
TEST_F(StandHost, NoDisplayIsAClearMessage)
{
    Install(Q9_TRACE_PLUGIN);
    const std::string command = "cd '" + folder().string() +
        "' || exit 1; DISPLAY= Q9_CONFIG_DIR=cfg ./standhost 2>stderr.txt; echo $? >status.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadLines(folder() / "status.txt"), (Lines {"1"}));
    EXPECT_TRUE(Contains(Messages(), "cannot open the X display"));
    EXPECT_TRUE(Trace().empty());
}

// From start to Exit: the plug-in is opened, its editor opened in the
// frame, the frame sized to the editor again once the menu is on, the
// silent port starts it and stops it, and it is closed.
TEST_F(StandHost, ComesUpAndGoesDownInOrder)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(Run("", "24310"), 0);
    EXPECT_EQ(Trace(), (Lines {"50", "0", "13", "14", "12 0", "13", "10 44100", "12 1", "12 0", "50", "15", "1"}));
    EXPECT_TRUE(Messages().empty()) << Messages()[0];

    // "WorkDir" was missing: the program's folder, written at exit.
    EXPECT_EQ(fs::path(Stored("WorkDir")), fs::canonical(folder()));
}

TEST_F(StandHost, TheCloseBoxEndsItWithStatusZero)
{
    Install(Q9_TRACE_PLUGIN);
    EXPECT_EQ(Run("", "", true), 0);
    const Lines trace = Trace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(Lines(trace.end() - 3, trace.end()), (Lines {"50", "15", "1"}));
}

}  // namespace
