/*
 * Checks PluginShowMessageBox against the recording message-box backend. For each case it queues
 * the button to be pressed, then compares the returned answer with the single recorded box's kind,
 * caption and text. It switches back to the environment backend at the end so that later tests get
 * real boxes.
 */
#include <gtest/gtest.h>

#include "MessageBox.h"
#include "MessageSink.h"
#include "Q9FileServices.h"

namespace {

TEST(PluginMessageBox, EachKindShowsItsBoxAndAnswersItsButton)
{
    struct Case {
        int kind;
        int pressed;
        int answer;
    };
    // With kind 6, both button 7 and kAnswerOk are expected to give answer 0, so the last two rows
    // differ only in the pressed button.
    const Case cases[] = {
        {0, msgbox::kAnswerOk, 0},
        {1, msgbox::kAnswerCancel, 1},
        {2, msgbox::kAnswerYes, 2},
        {2, msgbox::kAnswerNo, 3},
        {3, msgbox::kAnswerCancel, 1},
        {6, msgbox::kAnswerOk, 0},
        {6, 7, 0},
    };
    msgbox::Use(msgbox::Backend::Record);
    for (const Case& c : cases) {
        msgbox::ClearRecorded();
        msgbox::QueueAnswer(c.pressed);
        EXPECT_EQ(PluginShowMessageBox("Question?", CaptionMessage.Compose(), c.kind), c.answer) << c.kind;
        ASSERT_EQ(msgbox::Recorded().size(), 1u);
        EXPECT_EQ(msgbox::Recorded()[0].kind, c.kind);
        EXPECT_EQ(msgbox::Recorded()[0].caption, "Orvex Q9");
        EXPECT_EQ(msgbox::Recorded()[0].text, "Question?");
    }
    msgbox::Use(msgbox::Backend::Environment);
}

}  // namespace
