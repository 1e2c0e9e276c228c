/*
 * Drives each kind of controller in RigDialog through a scripted fake dialog. It checks what a
 * controller writes to its control on opening, what it reads back on OK, and when it marks itself
 * changed. OpenRig queues the user's steps first, then a look that runs the test's code while the
 * window is open, then the end step, which is OK unless given. Values set on the controllers
 * beforehand are the ones the opening writes in.
 */
#include "RigDialog.h"

#include <gtest/gtest.h>

#include <string>

using framework::FakeState;

namespace {

// Runs the dialog: before does its writes while the dialog is closed, open
// while it is open (after the opening wrote everything in); the controls as
// open left them are then in the fake's record.
struct OpenRig {
    // Declared before dialog, so it is built first and destroyed last.
    framework::FakeDialogs fake;
    RigDialog dialog;
    void operator()(std::function<void(RigDialog&)> open, std::vector<framework::FakeStep> user = {},
        framework::FakeStep end = framework::Ok())
    {
        fake.Script(std::move(user));
        fake.Script({framework::Look([&](const FakeState&) { open(dialog); }), end});
        dialog.DoModal();
    }
    const framework::FakeControl& At(int id) const { return fake.Shown().At(id); }
};

TEST(EditController, TextSetWhileClosedShowsWhenTheDialogOpens)
{
    OpenRig run;
    run.dialog.edit->SetText("before");
    // Setting a value on a closed dialog makes no window; only DoModal does.
    EXPECT_EQ(run.fake.Made(), 0);
    std::string shown;
    run([&](RigDialog&) { shown = run.At(3620).text; });
    EXPECT_EQ(shown, "before");
}

TEST(EditController, DisabledIsReadOnlyNotGreyAndNotReadOnOk)
{
    OpenRig run;
    run.dialog.edit->SetText("kept");
    // A disabled edit is shown read-only but still enabled, so the user's typing reaches the
    // control, yet OK leaves the controller's text and changed flag alone.
    run.dialog.edit->SetEnabled(0);
    bool readOnly = false, enabled = false;
    run(
        [&](RigDialog&) {
            readOnly = run.At(3620).readOnly;
            enabled = run.At(3620).enabled;
        },
        {framework::Type(3620, "typed")});
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(enabled);
    EXPECT_STREQ(run.dialog.edit->GetText().Text(), "kept");
    EXPECT_EQ(run.dialog.edit->IsChanged(), 0);
}

TEST(EditController, ReadsAtMost999Characters)
{
    OpenRig run;
    // 1500 typed characters come back cut to 999, and the edit counts as changed.
    run([](RigDialog&) {}, {framework::Type(3620, std::string(1500, 'x'))});
    EXPECT_EQ(run.dialog.edit->GetText().Length(), 999);
    EXPECT_EQ(run.dialog.edit->IsChanged(), 1);
}

struct BooleanCase {
    int stored;
    int ticked;  // the box's state when OK is pressed
    int reads;
    int changed;
};

TEST(BooleanController, ReadsTickedOnlyAndMarksRealChanges)
{
    // Each row is stored, ticked, reads, changed; for example {1, 2, 0, 1}: an indeterminate box
    // reads 0, which differs from the stored 1, so it is changed, while {0, 2, 0, 0} reads the
    // same 0 and is not.
    const BooleanCase cases[] = {
        {0, 1, 1, 1},
        {1, 1, 1, 0},
        {0, 2, 0, 0},  // indeterminate reads 0
        {1, 2, 0, 1},
        {1, 0, 0, 1},
    };
    for (const BooleanCase& c : cases) {
        // A fresh rig per case, so no value or flag carries over from the one before.
        OpenRig run;
        run.dialog.check->SetValue(c.stored);
        run([](RigDialog&) {}, {framework::Tick(3660, c.ticked)});
        EXPECT_EQ(run.dialog.check->GetValue(), c.reads) << c.stored << " " << c.ticked;
        EXPECT_EQ(run.dialog.check->IsChanged(), c.changed) << c.stored << " " << c.ticked;
    }
}

TEST(MenuController, NoSelectionWhileOpenShowsNone)
{
    OpenRig run;
    // A selection set while closed is the one shown on opening, then -1 clears it on screen and in
    // what is read.
    run.dialog.combo->SetSelection(2);
    int shownBefore = -2, shownAfter = -2, read = -2;
    run([&](RigDialog& d) {
        shownBefore = run.At(3741).current;
        d.combo->SetSelection(-1);
        shownAfter = run.At(3741).current;
        read = d.combo->GetSelection();
    });
    EXPECT_EQ(shownBefore, 2);
    EXPECT_EQ(shownAfter, -1);
    EXPECT_EQ(read, -1);
}

TEST(MenuController, ClearAndAddWhileOpenWriteThrough)
{
    OpenRig run;
    std::vector<std::string> shown;
    run([&](RigDialog& d) {
        d.combo->Clear();
        // The item text is shown exactly as added, with its slash, ampersand and underscore.
        d.combo->Add("x/y & z_");
        shown = run.At(3741).items;
    });
    EXPECT_EQ(shown, std::vector<std::string> {"x/y & z_"});
}

TEST(ListController, OutOfRangeOperationsAreHarmless)
{
    OpenRig run;
    // The list holds a, b and c from the rig's constructor, so indexes 3, -1, 7 and 9 lie outside
    // it.
    run([&](RigDialog& d) {
        EXPECT_STREQ(d.list->GetText(3).Text(), "");
        EXPECT_STREQ(d.list->GetText(-1).Text(), "");
        EXPECT_EQ(d.list->IsSelected(7), 0);
        d.list->Delete(3);
        d.list->Delete(-1);
        d.list->SetSelected(9);
        EXPECT_EQ(d.list->Count(), 3);
        EXPECT_EQ(run.At(3780).items.size(), 3u);
    });
    // The same holds on a dialog that was never opened.
    RigDialog closed;
    closed.list->Delete(5);
    EXPECT_EQ(closed.list->Count(), 3);
}

TEST(ListController, ADeleteLoopOverTheSelectionStopsAtTheEnd)
{
    OpenRig run;
    run(
        [&](RigDialog& d) {
            // i only advances past unselected items, because a delete moves the following item
            // into slot i. With c (index 2) selected it is deleted, Count drops to 2, and the loop
            // ends at i == 2.
            for (int i = 0; i < d.list->Count();) {
                if (d.list->IsSelected(i))
                    d.list->Delete(i);
                else
                    ++i;
            }
        },
        {framework::Select(3780, 2)});
    EXPECT_EQ(run.dialog.list->Count(), 2);
    EXPECT_EQ(run.At(3780).items, (std::vector<std::string> {"a", "b"}));
}

TEST(ListController, NoSelectionClearsEveryFlagAlsoOnScreen)
{
    OpenRig run;
    // The selection is set while closed, read as 1 on opening, then cleared by -1.
    run.dialog.list->SetSelected(1);
    long before = 0, after = 1;
    int shown = 0;
    run([&](RigDialog& d) {
        before = d.list->IsSelected(1);
        d.list->SetSelected(-1);
        after = d.list->IsSelected(1);
        shown = run.At(3780).current;
    });
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(shown, -1);
}

TEST(ListController, ReadingNeverMarksChangedAndWritingAgainDoesNotDouble)
{
    framework::FakeDialogs fake;
    RigDialog dialog;
    size_t shown = 0;
    fake.Script({framework::Look([&](const FakeState& state) {
                     // Attaching and writing the list a second time, while it is open, still shows
                     // three items. Selecting item 0 and pressing OK then reads it as selected
                     // without marking the list changed.
                     auto* list = dynamic_cast<TCtrlerList*>(dialog.list);
                     list->Attach();
                     list->WriteControl();
                     shown = state.At(3780).items.size();
                 }),
        framework::Select(3780, 0), framework::Ok()});
    dialog.DoModal();
    EXPECT_EQ(shown, 3u);
    EXPECT_EQ(dialog.list->IsSelected(0), 1);
    EXPECT_EQ(dialog.list->IsChanged(), 0);
}

// positions is the highest slider position, frequency its tick setting, shown the position for the
// set value, and reads what GetValue answers.
struct SliderCase {
    int minimum, maximum, step, ticks;
    int set;
    int positions, frequency, shown, reads;
};

TEST(SliderController, MapsValuesOntoItsStepGrid)
{
    constexpr int kEnds = TCtrlerSlider::kEndTicks;
    // Positions are (maximum - minimum) / step. For 10..400 by 5 that is 78: 12 lands on position
    // (12-10)/5 = 0 and reads 10, while 400 lands on 78. For 32..256 by 32 there are 7 positions,
    // and 96 lands on 2.
    const SliderCase cases[] = {
        {10, 400, 5, kEnds, 12, 78, 78, 0, 10}, {10, 400, 5, kEnds, 400, 78, 78, 78, 400},
        {32, 256, 32, kEnds, 96, 7, 7, 2, 96}, {0, 10, 1, 11, 4, 10, 10, 4, 4},
        {10, 400, 5, kEnds, 1000, 78, 78, 78, 400},  // above the range: the end
        {10, 400, 5, kEnds, -50, 78, 78, 0, 10},  // below it: the start
        {10, 400, 0, kEnds, 12, 390, 390, 2, 12},  // step 0 counts as 1
        {50, 20, 5, kEnds, 50, 0, 0, 0, 50},  // maximum below minimum: one position
    };
    for (const SliderCase& c : cases) {
        OpenRig run;
        run.dialog.slider->SetRange(c.minimum, c.maximum, c.step, c.ticks);
        run.dialog.slider->SetValue(c.set);
        int highest = -1, frequency = -1, shown = -1, reads = -1;
        run([&](RigDialog& d) {
            highest = run.At(3820).highest;
            frequency = run.At(3820).ticks;
            shown = run.At(3820).position;
            reads = d.slider->GetValue();
        });
        // The control's range always starts at 0; positions count from the minimum.
        EXPECT_EQ(run.At(3820).lowest, 0);
        EXPECT_EQ(highest, c.positions) << c.minimum << ".." << c.maximum << "/" << c.step;
        EXPECT_EQ(frequency, c.frequency) << c.minimum << ".." << c.maximum << "/" << c.step;
        EXPECT_EQ(shown, c.shown) << c.set;
        EXPECT_EQ(reads, c.reads) << c.set;
    }
}

TEST(SliderController, ADragReadsTheGridValue)
{
    OpenRig run;
    run.dialog.slider->SetRange(10, 400, 5, TCtrlerSlider::kEndTicks);
    run.dialog.slider->SetValue(10);
    // The drag ends on position 7, which reads 10 + 7 * 5 = 45.
    run([](RigDialog&) {}, {framework::Drag(3820, {3, 7})});
    EXPECT_EQ(run.dialog.slider->GetValue(), 45);
}

TEST(ButtonController, DisablingGreysTheButtonAndStopsItsClicks)
{
    OpenRig run;
    run.dialog.button->SetEnabled(0);
    bool enabled = true;
    // The click on the greyed button reaches no handler, so heard stays empty.
    run([&](RigDialog&) { enabled = run.At(3580).enabled; }, {framework::Click(3580)});
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(run.dialog.heard.empty());
}

}  // namespace
