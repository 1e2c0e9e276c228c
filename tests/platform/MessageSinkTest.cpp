#include "MessageSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

int dialogAnswer = -1;
int dialogCalls = 0;

int FakeDialog(const char*, const char*, int)
{
    ++dialogCalls;
    return dialogAnswer;
}

class Sink : public ::testing::Test {
protected:
    void SetUp() override
    {
        msgbox::ClearRecorded();
        dialogCalls = 0;
    }
    void TearDown() override
    {
        msgbox::SetDialog(nullptr);
        msgbox::Use(msgbox::Backend::Environment);
        setenv("Q9_MSGBOX", "record", 1);
    }

    // What Show writes to standard error.
    static std::string Stderr(const char* text, int kind, int* answer)
    {
        testing::internal::CaptureStderr();
        *answer = msgbox::Show(text, "Orvex Q9", kind);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(Sink, EnvironmentChoosesTheBackend)
{
    int answer = -1;
    setenv("Q9_MSGBOX", "stderr", 1);
    EXPECT_EQ(Stderr("Overwrite?", msgbox::kYesNo, &answer), "Orvex Q9: Overwrite? [No]\n");
    EXPECT_EQ(answer, msgbox::kAnswerNo);
    EXPECT_TRUE(msgbox::Recorded().empty());

    setenv("Q9_MSGBOX", "record", 1);
    EXPECT_EQ(Stderr("Saved.", msgbox::kOk, &answer), "");
    ASSERT_EQ(msgbox::Recorded().size(), 1u);
    EXPECT_EQ(msgbox::Recorded()[0].text, "Saved.");

    msgbox::Use(msgbox::Backend::Stderr);
    EXPECT_EQ(Stderr("Chosen in code.", 6, &answer), "Orvex Q9: Chosen in code.\n");
    EXPECT_EQ(answer, msgbox::kAnswerOk);
}

TEST_F(Sink, DialogIsUsedWhenItCanShowElseStderr)
{
    unsetenv("Q9_MSGBOX");
    int answer = -1;
    EXPECT_EQ(Stderr("No dialog installed.", msgbox::kOkCancel, &answer), "Orvex Q9: No dialog installed. [Cancel]\n");
    EXPECT_EQ(answer, msgbox::kAnswerCancel);

    msgbox::SetDialog(FakeDialog);
    dialogAnswer = -1;
    EXPECT_EQ(Stderr("No display.", msgbox::kYesNoCancel, &answer), "Orvex Q9: No display. [Cancel]\n");
    dialogAnswer = msgbox::kAnswerYes;
    EXPECT_EQ(Stderr("On screen.", msgbox::kYesNo, &answer), "");
    EXPECT_EQ(answer, msgbox::kAnswerYes);
    EXPECT_EQ(dialogCalls, 2);
}

TEST_F(Sink, RecorderAnswersFromItsQueueThenSafely)
{
    msgbox::Use(msgbox::Backend::Record);
    msgbox::QueueAnswer(msgbox::kAnswerYes);
    msgbox::QueueAnswer(msgbox::kAnswerCancel);
    EXPECT_EQ(msgbox::Show("a", "c", msgbox::kYesNoCancel), msgbox::kAnswerYes);
    EXPECT_EQ(msgbox::Show("b", "c", msgbox::kYesNoCancel), msgbox::kAnswerCancel);
    EXPECT_EQ(msgbox::Show("c", "c", msgbox::kYesNo), msgbox::kAnswerNo);
    EXPECT_EQ(msgbox::Recorded()[2].answer, msgbox::kAnswerNo);
}

TEST_F(Sink, RecorderKeepsEveryMessageFromManyThreads)
{
    msgbox::Use(msgbox::Backend::Record);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i)
                msgbox::Show("busy", "c", msgbox::kOk);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(msgbox::Recorded().size(), 400u);
}

}  // namespace
