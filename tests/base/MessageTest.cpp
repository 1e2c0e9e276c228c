/*
 * Tests message composition with $n placeholders, the message-box layer in its recording backend,
 * the headless default answers, and the path from raising an error to showing it. The Messages
 * fixture switches the box layer to Record and clears it before each test, so a test can read back
 * every box that would have been shown. After each test it switches the layer back to Environment.
 * Tests without the fixture that show boxes set and restore the backend themselves.
 */
#include "ErrorScheme.h"
#include "FoundationMessages.h"
#include "MessageBox.h"
#include "MessageSink.h"
#include "OutOfMemory.h"

#include <gtest/gtest.h>

namespace {

class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Record keeps each box in a list that Recorded() returns, instead of showing it.
        msgbox::Use(msgbox::Backend::Record);
        msgbox::ClearRecorded();
    }
    // Later tests do not inherit the recording backend.
    void TearDown() override { msgbox::Use(msgbox::Backend::Environment); }
};

TEST(Compose, PutsArgumentsInPlace)
{
    struct Case {
        const char* text;
        const char* args[3];
        const char* expected;
    };
    // Arguments are never scanned again for placeholders. A '$' that is not followed by a set
    // argument stays as it is. Control bytes inside arguments become uppercase \xHH escapes, while
    // a newline written in the text itself is kept. $4 has no argument and stays literal.
    const Case cases[] = {
        {"Cannot open file $1.", {"C:\\x.q9s", "", ""}, "Cannot open file C:\\x.q9s."},
        {"$1 and $1", {"a", "", ""}, "a and a"},
        {"no placeholders", {"a", "b", "c"}, "no placeholders"},
        {"only $1", {"a", "b", ""}, "only a"},
        // Only the text's own placeholders are replaced, never one an
        // argument brings in (a set named "$2").
        {"$1 then", {"carries $2", "two", ""}, "carries $2 then"},
        {"$1 $2", {"$2", "b", ""}, "$2 b"},
        {"$$1$", {"x", "", ""}, "$x$"},
        // Control bytes from a file name reach no terminal raw.
        {"Cannot open file $1.", {"/t/a\x1b[2J\nb\x7f", "", ""}, "Cannot open file /t/a\\x1B[2J\\x0Ab\\x7F."},
        {"Line one\nline two $1", {"\t", "", ""}, "Line one\nline two \\x09"},
        {"cost $4 $3", {"", "", "c"}, "cost $4 c"},
        // An argument holding its own placeholder (a folder named "$1") ends.
        {"Cannot open file $1.", {"/home/$1/x", "", ""}, "Cannot open file /home/$1/x."},
        {"$1$1", {"$1", "", ""}, "$1$1"},
        {"$2", {"", "$2$2", ""}, "$2$2"},
    };
    for (const auto& c : cases) {
        TMessage m(c.text);
        for (int i = 0; i < 3; ++i)
            m.SetArg(i + 1, c.args[i]);
        EXPECT_STREQ(m.Compose().Text(), c.expected) << c.text;
    }
}

TEST(Compose, NumbersAndIgnoredIndices)
{
    // Indices 0 and 4 lie outside the template's $1 to $3, and the expected text shows that
    // setting them changes nothing.
    TMessage range = RangeMessage;
    range.SetArg(1, "Volume");
    range.SetArgNumber(2, 0.0f);
    range.SetArgNumber(3, 1.5f);
    range.SetArg(0, "ignored");
    range.SetArg(4, "ignored");
    EXPECT_STREQ(range.Compose().Text(), "The value of 'Volume' must be between 0 and 1.5.");
    TMessage digits("$1");
    // Numbers print in their shortest form: 0.0f as "0", 1.5f as "1.5", and 1234567.0f with
    // neither an exponent nor decimals.
    digits.SetArgNumber(1, 1234567.0f);
    EXPECT_STREQ(digits.Compose().Text(), "1234567");
}

TEST_F(Messages, ShowCarriesCaptionKindAndScriptedAnswer)
{
    TMessage question("Replace $1?");
    question.SetArg(1, "x");
    // The one queued answer is used by the first box. With the queue empty, the second yes/no box
    // answers No and the OK box answers Ok.
    msgbox::QueueAnswer(msgbox::kAnswerYes);
    EXPECT_EQ(ShowMessage(question, msgbox::kYesNo), msgbox::kAnswerYes);
    EXPECT_EQ(ShowMessage(question, msgbox::kYesNo), msgbox::kAnswerNo);
    EXPECT_EQ(ShowMessage(question, msgbox::kOk), msgbox::kAnswerOk);
    const auto shown = msgbox::Recorded();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Replace x?");
    // No caption is passed to ShowMessage, so this caption is the one it supplies itself.
    EXPECT_EQ(shown[0].caption, "Orvex Q9");
    EXPECT_EQ(shown[1].kind, msgbox::kYesNo);
}

TEST(SafeAnswer, HeadlessAnswersTheHarmlessButton)
{
    // The table is indexed by the kind value, 0 to 7.
    const int expected[] = {msgbox::kAnswerOk, msgbox::kAnswerCancel, msgbox::kAnswerNo, msgbox::kAnswerCancel,
        msgbox::kAnswerCancel, msgbox::kAnswerAbort, msgbox::kAnswerOk, msgbox::kAnswerOk};
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(msgbox::SafeAnswer(kind), expected[kind]) << kind;
}

// The foundation's boxes know kinds 0 to 3 only; the host library's Retry
// kinds never leak into them.
TEST(SafeAnswer, FoundationBoxesOutsideTheirKindsArePlain)
{
    msgbox::Use(msgbox::Backend::Record);
    msgbox::ClearRecorded();
    // kAbortRetryIgnore lies outside kinds 0 to 3, so the box is recorded as kPlain and answers
    // Ok.
    EXPECT_EQ(ShowMessageBox("Done.", "Orvex Q9", msgbox::kAbortRetryIgnore), msgbox::kAnswerOk);
    ASSERT_EQ(msgbox::Recorded().size(), 1u);
    EXPECT_EQ(msgbox::Recorded()[0].kind, msgbox::kPlain);
    msgbox::Use(msgbox::Backend::Environment);
}

TEST_F(Messages, RaisedErrorIsShownByTheCatcher)
{
    TMessage caption("Loading");
    // FileReadMessage is shared, so its argument is set before it is raised.
    FileReadMessage.SetArg(1, "/tmp/a.q9p");
    try {
        // RaiseError throws the int 0 and leaves the message in PendingMessage for the catcher to
        // show.
        RaiseError(FileReadMessage);
    } catch (int payload) {
        EXPECT_EQ(payload, 0);
        ShowPendingError(caption);
    }
    // Once shown it is no longer pending: it is never shown a second time.
    EXPECT_EQ(PendingMessage, nullptr);
    // With nothing pending, the call returns 0 and records no box.
    EXPECT_EQ(ShowPendingError(caption), 0);
    const auto shown = msgbox::Recorded();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error while reading file /tmp/a.q9p.");
    EXPECT_EQ(shown[0].caption, "Loading");
}

TEST_F(Messages, OutOfMemoryIsReported)
{
    // The box holds fixed text and is of the OK kind.
    ReportOutOfMemory();
    const auto shown = msgbox::Recorded();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Out of Memory !!!");
    EXPECT_EQ(shown[0].kind, msgbox::kOk);
}

}  // namespace
