/*
 * Replaces the framework's dialog backend with scripted windows while a FakeDialogs object lives.
 * Create builds a FakeWindow that copies the template's controls into a fresh FakeState, which
 * last_ keeps so a test can inspect it after the window is gone. RunModal plays queued FakeSteps
 * as user actions, feeding DialogEvents the way a real dialog would, and the script queue is
 * shared by every dialog: steps a dialog leaves unplayed go to the next one. The free functions
 * build those steps.
 */
#include "FakeDialog.h"

#include <algorithm>

namespace framework {

namespace {

class FakeWindow : public DialogWindow {
public:
    FakeWindow(const DialogTemplate& dialog, DialogEvents& events, std::shared_ptr<FakeState> state,
        std::deque<FakeStep>& script)
        : events_(events), state_(std::move(state)), script_(script), default_(dialog.DefaultButton())
    {
        state_->templateId = dialog.id;
        state_->title = dialog.title;
        for (const ControlTemplate& control : dialog.controls) {
            // Controls with a negative id cannot be addressed and get no state.
            if (control.id < 0)
                continue;
            FakeControl& made = state_->controls[control.id];
            made.kind = control.kind;
            made.readOnly = (control.flags & kReadOnly) != 0;
            // Edit controls start with empty text; every other kind keeps its template text.
            if (control.kind != ControlKind::Edit)
                made.text = control.text;
        }
    }

    int RunModal() override
    {
        events_.OnInitDialog();
        // A dialog that ends itself in OnInitDialog is never marked shown.
        state_->shown = !ended_;
        while (!ended_ && !script_.empty()) {
            FakeStep step = std::move(script_.front());
            // Each step is removed before it is played, so when a step ends the dialog, the
            // remaining steps stay queued for the next dialog.
            script_.pop_front();
            Play(step);
        }
        // Running out of script acts like the user closing the dialog; if OnCancel does not end it
        // either, RunModal still returns kIdCancel.
        if (!ended_)
            events_.OnCancel();
        state_->shown = false;
        return ended_ ? result_ : kIdCancel;
    }
    void Show() override
    {
        // Shown without a modal loop, so no script steps are played.
        events_.OnInitDialog();
        state_->shown = true;
    }
    void End(int result) override
    {
        // Only stops the loop in RunModal after the step currently playing has returned.
        ended_ = true;
        result_ = result;
        state_->shown = false;
    }
    void SetTitle(const std::string& title) override { state_->title = title; }

    // Uses count, so asking does not create a control.
    bool Has(int id) const override { return state_->controls.count(id) != 0; }
    void SetEnabled(int id, bool on) override { Control(id).enabled = on; }
    void SetReadOnly(int id, bool on) override { Control(id).readOnly = on; }
    void SetText(int id, const std::string& text) override { Control(id).text = text; }
    std::string GetText(int id) override { return Control(id).text; }
    void SetCheck(int id, int state) override { Control(id).check = state; }
    int GetCheck(int id) override { return Control(id).check; }
    void ResetItems(int id) override
    {
        // Clearing the items also clears the current selection.
        Control(id).items.clear();
        Control(id).current = -1;
    }
    void AddItem(int id, const std::string& text) override { Control(id).items.push_back(text); }
    void DeleteItem(int id, int index) override
    {
        FakeControl& c = Control(id);
        if (index < 0 || index >= static_cast<int>(c.items.size()))
            return;
        c.items.erase(c.items.begin() + index);
        // Keeps current on the same item: with items a, b, c and current 2, deleting item 0 makes
        // current 1, and deleting the current item leaves none selected.
        if (c.current == index)
            c.current = -1;
        else if (c.current > index)
            --c.current;
    }
    int ItemCount(int id) override { return static_cast<int>(Control(id).items.size()); }
    void SetCurrent(int id, int index) override
    {
        FakeControl& c = Control(id);
        // Any index out of range means no selection.
        c.current = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
    }
    int GetCurrent(int id) override { return Control(id).current; }
    int IsItemSelected(int id, int index) override
    {
        FakeControl& c = Control(id);
        // An index out of range answers -1, distinct from 0 for an unselected item.
        if (index < 0 || index >= static_cast<int>(c.items.size()))
            return -1;
        return c.current == index ? 1 : 0;
    }
    void SetSliderRange(int id, int lowest, int highest) override
    {
        Control(id).lowest = lowest;
        Control(id).highest = highest;
    }
    void SetSliderTicks(int id, int frequency) override { Control(id).ticks = frequency; }
    void SetSliderPosition(int id, int position) override { Control(id).position = position; }
    int GetSliderPosition(int id) override { return Control(id).position; }
    void Focus(int id) override
    {
        // An unknown id leaves every control unfocused.
        for (auto& [other, control] : state_->controls)
            control.focused = other == id;
    }

private:
    // operator[] creates a default control for an unknown id, so setters called on a missing id
    // make Has true afterwards.
    FakeControl& Control(int id) { return state_->controls[id]; }

    void Press(int id) { PressButton(events_, id); }

    void Play(const FakeStep& step)
    {
        // Uses find, so steps naming unknown ids create nothing and are simply ignored, as are
        // steps on disabled controls.
        auto found = state_->controls.find(step.id);
        FakeControl* c = found == state_->controls.end() ? nullptr : &found->second;
        const bool usable = c && c->enabled;
        switch (step.what) {
        case FakeStep::What::Click:
            if (!usable)
                return;
            // A checkbox toggles, turning any state other than 1 into 1; a radio button is set
            // without clearing the others in its group.
            if (c->kind == ControlKind::CheckBox)
                c->check = c->check == 1 ? 0 : 1;
            else if (c->kind == ControlKind::RadioButton)
                c->check = 1;
            Press(step.id);
            return;
        case FakeStep::What::Select:
            // An index outside the items is ignored without an event.
            if (!usable || step.value < 0 || step.value >= static_cast<int>(c->items.size()))
                return;
            c->current = step.value;
            events_.OnCommand(step.id, kSelectionChanged);
            return;
        case FakeStep::What::Type:
            // Typing changes the text but sends no event; read-only controls keep their text.
            if (usable && !c->readOnly)
                c->text = step.text;
            return;
        case FakeStep::What::Tick:
            if (!usable)
                return;
            // Unlike Click, the check state is set to exactly the given value before the click
            // notification.
            c->check = step.value;
            events_.OnCommand(step.id, kClicked);
            return;
        case FakeStep::What::Drag:
            if (!usable)
                return;
            for (int position : step.positions) {
                // Each position is clamped into the slider's range, and the max keeps the upper
                // bound from falling below lowest: with range 0 to 10, positions -5 and 20 become
                // 0 and 10.
                c->position = std::clamp(position, c->lowest, std::max(c->lowest, c->highest));
                events_.OnSlider(step.id, kSliderThumbTrack);
            }
            // The end-of-track notification is sent once, even when positions is empty.
            events_.OnSlider(step.id, kSliderEndTrack);
            return;
        case FakeStep::What::Ok:
            // Presses the template's default button.
            Press(default_);
            return;
        case FakeStep::What::Cancel:
            // Only cancels when the dialog has a control with the cancel id; Escape cancels
            // regardless.
            if (state_->controls.count(kIdCancel))
                events_.OnCancel();
            return;
        case FakeStep::What::Escape:
            events_.OnCancel();
            return;
        case FakeStep::What::Look:
            step.look(*state_);
            return;
        }
    }

    DialogEvents& events_;
    std::shared_ptr<FakeState> state_;
    std::deque<FakeStep>& script_;
    int default_;
    bool ended_ = false;
    int result_ = kIdCancel;
};

}  // namespace

const FakeControl& FakeState::At(int id) const
{
    // Unknown ids return a shared default control, and nothing is inserted into controls.
    static const FakeControl none;
    auto found = controls.find(id);
    return found == controls.end() ? none : found->second;
}

namespace {

FakeStep Step(FakeStep::What what, int id = 0, int value = 0)
{
    FakeStep step;
    step.what = what;
    step.id = id;
    step.value = value;
    return step;
}

}  // namespace

FakeStep Click(int id)
{
    return Step(FakeStep::What::Click, id);
}

FakeStep Select(int id, int index)
{
    return Step(FakeStep::What::Select, id, index);
}

FakeStep Type(int id, std::string text)
{
    FakeStep step = Step(FakeStep::What::Type, id);
    step.text = std::move(text);
    return step;
}

FakeStep Tick(int id, int state)
{
    return Step(FakeStep::What::Tick, id, state);
}

FakeStep Drag(int id, std::vector<int> positions)
{
    FakeStep step = Step(FakeStep::What::Drag, id);
    step.positions = std::move(positions);
    return step;
}

FakeStep Ok()
{
    return Step(FakeStep::What::Ok);
}

FakeStep Cancel()
{
    return Step(FakeStep::What::Cancel);
}

FakeStep Escape()
{
    return Step(FakeStep::What::Escape);
}

FakeStep Look(std::function<void(const FakeState&)> look)
{
    FakeStep step = Step(FakeStep::What::Look);
    step.look = std::move(look);
    return step;
}

FakeDialogs::FakeDialogs() : last_(std::make_shared<FakeState>())
{
    // Registers as the backend for the object's lifetime; the destructor unregisters, so dialogs
    // created afterwards do not reach this object.
    SetDialogBackend(this);
}

FakeDialogs::~FakeDialogs()
{
    SetDialogBackend(nullptr);
}

void FakeDialogs::Script(std::vector<FakeStep> steps)
{
    // Appends to whatever is still queued rather than replacing it.
    for (FakeStep& step : steps)
        script_.push_back(std::move(step));
}

std::unique_ptr<DialogWindow> FakeDialogs::Create(
    const DialogTemplate& dialog, DialogEvents& events, const OwnerWindow*)
{
    // With fail_ set, no window is made and made_ is not counted.
    if (fail_)
        return nullptr;
    ++made_;
    // Each dialog gets a fresh state; the window holds it as well, so last_ always shows the most
    // recently created dialog.
    last_ = std::make_shared<FakeState>();
    return std::make_unique<FakeWindow>(dialog, events, last_, script_);
}

}  // namespace framework
