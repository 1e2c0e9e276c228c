/*
 * Tests for the msgbox sink. Show picks its backend from the Q9_MSGBOX environment variable unless
 * Use sets one in code, falls back from an installed dialog to a line on standard error, and
 * records messages with queued or default answers. A fake dialog counts its calls and keeps the
 * default button it was given. Each test starts with an empty record. TearDown removes the dialog
 * and returns the sink to environment choice with recording selected, so the tests that follow run
 * against the recorder.
 */
#include "MessageSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// FakeDialog returns this value. A value of -1 makes Show fall back to standard error, as
// DialogIsUsedWhenItCanShowElseStderr expects.
int dialogAnswer = -1;
int dialogCalls = 0;

// The last default button FakeDialog received, checked by
// DefaultButtonReachesTheDialogAndTheRecord.
int dialogDefault = -1;

int FakeDialog(const char*, const char*, int, int defaultButton)
{
    dialogDefault = defaultButton;
    ++dialogCalls;
    return dialogAnswer;
}

class Sink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recorded messages persist across tests, so each test starts from an empty record and a
        // zero dialog count.
        msgbox::ClearRecorded();
        dialogCalls = 0;
    }
    void TearDown() override
    {
        // Restores the state every test relies on: no dialog, backend chosen by the environment,
        // and the environment asking for the recorder.
        msgbox::SetDialog(nullptr);
        msgbox::Use(msgbox::Backend::Environment);
        setenv("Q9_MSGBOX", "record", 1);
    }

    // What Show writes to standard error.
    static std::string Stderr(const char* text, int kind, int* answer)
    {
        // The answer is passed out through the pointer because the return value is the captured
        // text.
        testing::internal::CaptureStderr();
        *answer = msgbox::Show(text, "Orvex Q9", kind);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(Sink, EnvironmentChoosesTheBackend)
{
    int answer = -1;
    setenv("Q9_MSGBOX", "stderr", 1);
    // The stderr line is caption, colon, text and the chosen answer in brackets. For kYesNo that
    // answer is No, and nothing is recorded.
    EXPECT_EQ(Stderr("Overwrite?", msgbox::kYesNo, &answer), "Orvex Q9: Overwrite? [No]\n");
    EXPECT_EQ(answer, msgbox::kAnswerNo);
    EXPECT_TRUE(msgbox::Recorded().empty());

    setenv("Q9_MSGBOX", "record", 1);
    EXPECT_EQ(Stderr("Saved.", msgbox::kOk, &answer), "");
    ASSERT_EQ(msgbox::Recorded().size(), 1u);
    EXPECT_EQ(msgbox::Recorded()[0].text, "Saved.");

    // Use overrides the environment, which still asks for the recorder. Kind 6 yields a line with
    // no bracket and the answer kAnswerOk.
    msgbox::Use(msgbox::Backend::Stderr);
    EXPECT_EQ(Stderr("Chosen in code.", 6, &answer), "Orvex Q9: Chosen in code.\n");
    EXPECT_EQ(answer, msgbox::kAnswerOk);
}

TEST_F(Sink, DialogIsUsedWhenItCanShowElseStderr)
{
    // Without the variable, the dialog is tried first. With none installed, the message goes to
    // stderr with Cancel, the safe answer for kOkCancel.
    unsetenv("Q9_MSGBOX");
    int answer = -1;
    EXPECT_EQ(Stderr("No dialog installed.", msgbox::kOkCancel, &answer), "Orvex Q9: No dialog installed. [Cancel]\n");
    EXPECT_EQ(answer, msgbox::kAnswerCancel);

    msgbox::SetDialog(FakeDialog);
    // A dialog answer of -1 means it could not show, so the message still reaches stderr. Both
    // attempts count as dialog calls, giving 2 at the end.
    dialogAnswer = -1;
    EXPECT_EQ(Stderr("No display.", msgbox::kYesNoCancel, &answer), "Orvex Q9: No display. [Cancel]\n");
    dialogAnswer = msgbox::kAnswerYes;
    EXPECT_EQ(Stderr("On screen.", msgbox::kYesNo, &answer), "");
    EXPECT_EQ(answer, msgbox::kAnswerYes);
    EXPECT_EQ(dialogCalls, 2);
}

TEST_F(Sink, RecorderAnswersFromItsQueueThenSafely)
{
    // The recorder pops queued answers in order. Once the queue is empty it gives the kind's safe
    // answer, here No for kYesNo, and stores that answer in the record.
    msgbox::Use(msgbox::Backend::Record);
    msgbox::QueueAnswer(msgbox::kAnswerYes);
    msgbox::QueueAnswer(msgbox::kAnswerCancel);
    EXPECT_EQ(msgbox::Show("a", "c", msgbox::kYesNoCancel), msgbox::kAnswerYes);
    EXPECT_EQ(msgbox::Show("b", "c", msgbox::kYesNoCancel), msgbox::kAnswerCancel);
    EXPECT_EQ(msgbox::Show("c", "c", msgbox::kYesNo), msgbox::kAnswerNo);
    EXPECT_EQ(msgbox::Recorded()[2].answer, msgbox::kAnswerNo);
}

// Unattended, every kind gets the answer that cannot loop or lose work; the
// stderr line names it, and a box without caption is the bare text.
TEST_F(Sink, EveryKindHasItsSafeAnswer)
{
    struct Case {
        int kind;
        int answer;
        const char* line;
    };
    // Kind 42 matches no constant and is answered like kOk and kPlain: Ok, with no bracket.
    const Case cases[] = {
        {msgbox::kOk, msgbox::kAnswerOk, "Stop.\n"},
        {msgbox::kOkCancel, msgbox::kAnswerCancel, "Stop. [Cancel]\n"},
        {msgbox::kYesNo, msgbox::kAnswerNo, "Stop. [No]\n"},
        {msgbox::kYesNoCancel, msgbox::kAnswerCancel, "Stop. [Cancel]\n"},
        {msgbox::kRetryCancel, msgbox::kAnswerCancel, "Stop. [Cancel]\n"},
        {msgbox::kAbortRetryIgnore, msgbox::kAnswerAbort, "Stop. [Abort]\n"},
        {msgbox::kPlain, msgbox::kAnswerOk, "Stop.\n"},
        {42, msgbox::kAnswerOk, "Stop.\n"},
    };
    msgbox::Use(msgbox::Backend::Stderr);
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        // The fourth argument is a default button. Every case passes 1 yet answers differ by kind,
        // so the stderr backend does not answer from it.
        EXPECT_EQ(msgbox::Show("Stop.", "", c.kind, 1), c.answer) << c.kind;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.kind;
    }
}

TEST_F(Sink, DefaultButtonReachesTheDialogAndTheRecord)
{
    unsetenv("Q9_MSGBOX");
    msgbox::SetDialog(FakeDialog);
    dialogAnswer = msgbox::kAnswerRetry;
    // The dialog receives default button 2 unchanged, and its answer is returned as is.
    EXPECT_EQ(msgbox::Show("Again?", "", msgbox::kAbortRetryIgnore, 2), msgbox::kAnswerRetry);
    EXPECT_EQ(dialogDefault, 2);

    msgbox::Use(msgbox::Backend::Record);
    // The recorder stores the default button but still answers kRetryCancel with its safe Cancel.
    EXPECT_EQ(msgbox::Show("Again?", "", msgbox::kRetryCancel, 1), msgbox::kAnswerCancel);
    ASSERT_EQ(msgbox::Recorded().size(), 1u);
    EXPECT_EQ(msgbox::Recorded()[0].defaultButton, 1);
    EXPECT_EQ(msgbox::ClassicKind(msgbox::kRetryCancel), msgbox::kPlain);
    EXPECT_EQ(msgbox::ClassicKind(msgbox::kYesNoCancel), msgbox::kYesNoCancel);
}

TEST_F(Sink, RecorderKeepsEveryMessageFromManyThreads)
{
    // Four threads of 100 calls each must leave exactly 400 records, so concurrent Show calls may
    // neither drop nor merge entries.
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
