/*
 * Checks which user actions reach RigDialog's handlers, and how a modal run ends. The
 * parameterised cases each perform one scripted action, then press Escape, and compare the
 * commands heard with the ids expected. The remaining tests cover what DoModal answers for OK,
 * cancel, escape and a failed window, what Close does, and how OK treats disabled and invalid
 * controllers.
 */
#include "RigDialog.h"

#include "DDlg.h"
#include "MessageSink.h"

#include <gtest/gtest.h>

#include <string>

using framework::FakeStep;
using Heard = RigDialog::Heard;

namespace {

// what names the case and its test; action builds the scripted step for the given dialog;
// dispatched lists the ids expected to be heard, in order.
struct RoutingCase {
    const char* what;
    std::function<FakeStep(RigDialog&)> action;
    std::vector<int> dispatched;
};

class DialogRouting : public ::testing::TestWithParam<RoutingCase> { };

TEST_P(DialogRouting, ReachesTheDialogOnlyFromItsBlocks)
{
    framework::FakeDialogs fake;
    RigDialog dialog;
    // Escape ends each run on the cancel path after its single action.
    fake.Script({GetParam().action(dialog), framework::Escape()});
    dialog.DoModal();
    std::vector<Heard> expected;
    // Every command expected must have been heard inside the update bracket.
    for (int id : GetParam().dispatched)
        expected.push_back({id, true});
    EXPECT_EQ(dialog.heard, expected);
}

// Wraps a write made from code while the dialog is open into a look step; such writes are expected
// to dispatch nothing.
FakeStep Program(std::function<void(RigDialog&)> write, RigDialog& dialog)
{
    return framework::Look([write, &dialog](const framework::FakeState&) { write(dialog); });
}

// Each "past" case uses the id just after one that is dispatched, such as 3689 and 3690, 3771 and
// 3772, or 3780 and 3790.
INSTANTIATE_TEST_SUITE_P(Blocks, DialogRouting,
    ::testing::Values(RoutingCase {"button", [](RigDialog&) { return framework::Click(3580); }, {3580}},
        RoutingCase {"check box", [](RigDialog&) { return framework::Click(3660); }, {3660}},
        RoutingCase {"last check box", [](RigDialog&) { return framework::Click(3689); }, {3689}},
        RoutingCase {"past the check boxes", [](RigDialog&) { return framework::Click(3690); }, {}},
        RoutingCase {"radio button", [](RigDialog&) { return framework::Click(3700); }, {3700}},
        RoutingCase {"user selection", [](RigDialog&) { return framework::Select(3741, 2); }, {3741}},
        RoutingCase {"far combo box", [](RigDialog&) { return framework::Select(3771, 1); }, {3771}},
        RoutingCase {"past the combo boxes", [](RigDialog&) { return framework::Select(3772, 1); }, {}},
        RoutingCase {"programmatic selection",
            [](RigDialog& d) { return Program([](RigDialog& r) { r.combo->SetSelection(1); }, d); }, {}},
        RoutingCase {"programmatic check",
            [](RigDialog& d) { return Program([](RigDialog& r) { r.check->SetValue(1); }, d); }, {}},
        RoutingCase {"typing", [](RigDialog&) { return framework::Type(3620, "typed"); }, {}},
        RoutingCase {"list selection", [](RigDialog&) { return framework::Select(3780, 0); }, {3780}},
        RoutingCase {"past the lists", [](RigDialog&) { return framework::Select(3790, 0); }, {}},
        RoutingCase {"slider drag and release",
            [](RigDialog&) {
                // Three drag positions and the release give four commands for 3820.
                return framework::Drag(3820, {1, 2, 3});
            },
            {3820, 3820, 3820, 3820}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "check box" becomes
        // "check_box".
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

struct EndCase {
    const char* what;
    FakeStep end;
    int result;
    int accepted;
};

TEST(DialogModal, AnswersAndRecordsHowItEnded)
{
    // DoModal answers 1 for OK and 2 for cancel; Click(1) presses the template's OK button, which
    // has id 1.
    const EndCase cases[] = {
        {"ok", framework::Ok(), 1, 1},
        {"ok button", framework::Click(1), 1, 1},
        {"cancel", framework::Cancel(), 2, 0},
        {"escape", framework::Escape(), 2, 0},
    };
    for (const EndCase& c : cases) {
        framework::FakeDialogs fake;
        RigDialog dialog;
        fake.Script({c.end});
        EXPECT_EQ(dialog.DoModal(), c.result) << c.what;
        EXPECT_EQ(dialog.WasAccepted(), c.accepted) << c.what;
        // However the dialog ended, the fake's window is no longer open.
        EXPECT_EQ(dialog.Dialog()->open, 0) << c.what;
    }
}

TEST(DialogModal, WithoutAWindowAnswersMinusOne)
{
    framework::FakeDialogs fake;
    // Fail(true) makes the fake unable to create the window, so DoModal answers -1 and nothing is
    // accepted.
    fake.Fail(true);
    RigDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.WasAccepted(), 0);
}

TEST(DialogModal, OkAfterCancelOnTheSameDialogWritesAnew)
{
    framework::FakeDialogs fake;
    RigDialog dialog;
    dialog.edit->SetText("first");
    fake.Script({framework::Type(3620, "typed"), framework::Escape()});
    EXPECT_EQ(dialog.DoModal(), 2);
    // Cancel reads nothing: the controller keeps its own text.
    EXPECT_STREQ(dialog.edit->GetText().Text(), "first");
    dialog.edit->SetText("second");
    std::string shown;
    // The second run shows the newly set text, so every opening writes the controllers in again.
    fake.Script({framework::Look([&](const framework::FakeState& s) { shown = s.At(3620).text; }), framework::Ok()});
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(shown, "second");
    // Each DoModal builds its own window, so two runs make two, and the list still shows its three
    // items.
    EXPECT_EQ(fake.Made(), 2);
    EXPECT_EQ(fake.Shown().At(3780).items.size(), 3u);
}

TEST(DialogClose, DoesNothingWithoutAWindow)
{
    framework::FakeDialogs fake;
    RigDialog dialog;
    // Close on a dialog that was never opened makes no window and records no answer.
    dialog.Close(1);
    dialog.Close(0);
    EXPECT_EQ(dialog.WasAccepted(), 0);
    EXPECT_EQ(fake.Made(), 0);
}

TEST(DialogClose, RunsTheCancelPathOfAnOpenDialog)
{
    framework::FakeDialogs fake;
    RigDialog dialog;
    // Close(1) from inside the open dialog still ends it with 2.
    fake.Script({framework::Look([&](const framework::FakeState&) { dialog.Close(1); })});
    EXPECT_EQ(dialog.DoModal(), 2);
}

// A controller that counts what OK asks of it.
class CountingCtrler : public TCtrlerCtrl {
public:
    // valid fixes what IsInputValid answers, while reads and validations count how often OK asked.
    CountingCtrler(TTView* parent, int valid) : TCtrlerCtrl(parent, 3621, nullptr, 1), valid_(valid) { }
    void ReadControl() override { ++reads; }
    int IsInputValid() override
    {
        ++validations;
        return valid_;
    }
    TMessage GetErrorMessage() override { return TMessage("Not like this."); }
    int reads = 0;
    int validations = 0;

private:
    int valid_;
};

TEST(DialogOk, DisabledControllersAreNeitherReadNorValidated)
{
    framework::FakeDialogs fake;
    RigDialog dialog;
    // The disabled controller would fail validation, yet OK still succeeds because it is skipped.
    auto* off = new CountingCtrler(&dialog, 0);
    off->SetEnabled(0);
    auto* on = new CountingCtrler(&dialog, 1);
    fake.Script({framework::Ok()});
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(off->reads, 0);
    EXPECT_EQ(off->validations, 0);
    EXPECT_EQ(on->reads, 1);
    EXPECT_EQ(on->validations, 1);
}

TEST(DialogOk, AnInvalidControllerKeepsTheDialogOpenAndSaysWhy)
{
    // Clears boxes recorded by earlier tests, so the size check counts only this one.
    msgbox::ClearRecorded();
    framework::FakeDialogs fake;
    RigDialog dialog;
    // An enabled, invalid controller makes OK fail: its message is shown in one box, and the
    // dialog stays open until Escape ends it with 2.
    new CountingCtrler(&dialog, 0);
    int openAfterOk = -1;
    fake.Script(
        {framework::Ok(), framework::Look([&](const framework::FakeState&) { openAfterOk = dialog.Dialog()->open; }),
            framework::Escape()});
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(openAfterOk, 1);
    ASSERT_EQ(msgbox::Recorded().size(), 1u);
    EXPECT_EQ(msgbox::Recorded()[0].text, "Not like this.");
}

}  // namespace
