/*
 * Tests the library's lifetime and its fatal paths. Init_XQ and Exit_XQ can be paired repeatedly,
 * each time bringing up and taking down the block pool and the calling thread's record. Exiting
 * with a lock still alive is reported. System message boxes are driven through a recording backend
 * that takes queued answers. Fatal errors end the process with status 1 after an error line built
 * from a path, which is shortened if long.
 */
#include "MessageSink.h"
#include "TBlockPool.h"
#include "TLock.h"
#include "TThreadRecord.h"
#include "XQ.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(Library, ComesUpAndGoesDownAgain)
{
    // Two rounds show that exit restores the state init started from, so the library can be
    // brought up again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Init_XQ());
        EXPECT_TRUE(IsXQInitialised());
        EXPECT_TRUE(XQBlockPool().IsInitialised());
        ASSERT_NE(MainThreadRecord(), nullptr);
        EXPECT_TRUE(pthread_equal(MainThreadRecord()->thread, pthread_self()));
        EXPECT_FALSE(MainThreadRecord()->lock.IsCreated());
        EXPECT_TRUE(Exit_XQ());
        EXPECT_FALSE(IsXQInitialised());
        EXPECT_FALSE(XQBlockPool().IsInitialised());
        EXPECT_EQ(MainThreadRecord(), nullptr);
    }
}

// A lock that outlives the library is its owner's fault, and said so.
TEST(LibraryDeathTest, ExitWithALiveLockIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ASSERT_TRUE(Init_XQ());
            TLock lock;
            lock.Create();
            Exit_XQ();
            std::abort();
        },
        "1 lock\\(s\\) still alive at exit");
}

TEST(Library, PriorityCodes)
{
    // Codes 3 and 4 both give 15, and code 6 falls back to 0.
    const int expected[] = {0, 2, -2, 15, 15, -15, 0};
    TThreadRecord record;
    for (int code = 0; code < 7; ++code) {
        record.priorityCode = code;
        EXPECT_EQ(record.Priority(), expected[code]) << code;
    }
}

TEST(Library, SystemBoxesHaveTheirButtonsDefaultsAndAnswers)
{
    struct Case {
        int buttons;
        int defaultResult;
        int kind;
        int defaultButton;
    };
    // Each row pairs a buttons code and a default result with the box kind and default button
    // index expected. Buttons code 9 is unknown and gets a plain box.
    const Case cases[] = {
        {0, 7, msgbox::kPlain, 0},
        {1, 1, msgbox::kOkCancel, 1},
        {1, 0, msgbox::kOkCancel, 0},
        {2, 3, msgbox::kYesNo, 1},
        {3, 3, msgbox::kYesNoCancel, 1},
        {3, 1, msgbox::kYesNoCancel, 2},
        {3, 2, msgbox::kYesNoCancel, 0},
        {4, 6, msgbox::kRetryCancel, 1},
        {4, 1, msgbox::kRetryCancel, 0},
        {5, 5, msgbox::kAbortRetryIgnore, 1},
        {5, 6, msgbox::kAbortRetryIgnore, 2},
        {9, 1, msgbox::kPlain, 0},
    };
    msgbox::Use(msgbox::Backend::Record);
    for (const Case& c : cases) {
        msgbox::ClearRecorded();
        // Three-button boxes are given Yes and all others Retry, and the returned value must be
        // whatever the recorder says was answered.
        msgbox::QueueAnswer(c.buttons == 3 ? msgbox::kAnswerYes : msgbox::kAnswerRetry);
        const int answer = SystemMessageBox("Go on?", c.buttons, c.defaultResult);
        ASSERT_EQ(msgbox::Recorded().size(), 1u);
        const msgbox::Shown shown = msgbox::Recorded()[0];
        EXPECT_EQ(shown.kind, c.kind) << c.buttons << " " << c.defaultResult;
        EXPECT_EQ(shown.defaultButton, c.defaultButton) << c.buttons << " " << c.defaultResult;
        EXPECT_EQ(shown.caption, "");
        EXPECT_EQ(answer, shown.answer);
    }
    msgbox::ClearRecorded();
    // With nothing queued, the yes/no/cancel box answers Cancel.
    EXPECT_EQ(SystemMessageBox("Go on?", 3, 1), msgbox::kAnswerCancel);
    // Puts back the environment backend so later tests do not inherit the recorder.
    msgbox::Use(msgbox::Backend::Environment);
}

// Reads the whole file. A missing file yields an empty string.
std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A second initialisation ends the process with status 1 after its box, and
// what was written to a stream but not yet flushed still reaches its file.
TEST(LibraryDeathTest, SecondInitialisationIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = testing::TempDir() + "xq-fatal.txt";
    // Removes any leftover file, so that "kept" can only come from this child.
    std::remove(path.c_str());
    // "kept" stays in the stdio buffer, never flushed. The second Init_XQ must end the process
    // with status 1 and exactly one error line on stderr. Finding "kept" afterwards shows the
    // buffers were flushed on the way out.
    EXPECT_EXIT(
        {
            msgbox::Use(msgbox::Backend::Stderr);
            std::FILE* file = std::fopen(path.c_str(), "w");
            std::fputs("kept", file);
            Init_XQ();
            Init_XQ();
        },
        testing::ExitedWithCode(1), "^Error Libraries/xq/src/Common/Init_XQ:47\n$");
    EXPECT_EQ(Contents(path), "kept");
}

TEST(LibraryDeathTest, ALongPathIsShortenedToFit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = std::string(150, 'd') + "/Source";
    msgbox::Use(msgbox::Backend::Stderr);
    // 150 d's plus "/Source" become "..." followed by the last 80 d's and "/Source", then ":12".
    EXPECT_EXIT(FatalError(path.c_str(), 12), testing::ExitedWithCode(1), "^Error \\.\\.\\.d{80}/Source:12\n$");
    msgbox::Use(msgbox::Backend::Environment);
}

}  // namespace
