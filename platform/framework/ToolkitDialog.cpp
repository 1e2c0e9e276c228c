/*
 * Implements the dialog backend on the toolkit. ToolkitDialog builds a Shell window from a
 * template, converts dialog units to pixels and creates one widget per control, keeping those with
 * an id in controls_. The setters and getters find a widget by id and act on its dynamic type;
 * with an unknown id or a widget of the wrong type they do nothing or return 0, -1 or "". Widget
 * callbacks map the widget back to its id and forward to DialogEvents. End records the result and
 * hides the window, which ends RunModal's loop.
 */
#include "AlignedInput.h"
#include "Application.h"
#include "DialogBackend.h"
#include "ModalCover.h"
#include "ToolkitText.h"
#include "TriStateCheck.h"
#include "WholeLineList.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Slider.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <map>

namespace framework {
namespace {

constexpr int kFontSize = kDialogFontSize;

// A frame with its caption set into the top line.
class GroupFrame : public Fl_Box {
public:
    using Fl_Box::Fl_Box;
    void draw() override
    {
        const int middle = kFontSize / 2 + 1;
        // The frame starts half a font height down, so the caption's middle sits on its top line.
        draw_box(FL_ENGRAVED_FRAME, x(), y() + middle, w(), h() - middle, color());
        if (!label() || !*label())
            return;
        fl_font(labelfont(), labelsize());
        int width = 0, height = 0;
        fl_measure(label(), width, height, 0);
        // Only the frame's line is taken out behind the caption: a list
        // the template ends just above the line keeps its lower edge.
        fl_color(parent()->color());
        // Two pixels tall, from x + 6, cover the engraved line for the caption drawn at x + 8,
        // leaving a 2-pixel gap on each side.
        fl_rectf(x() + 6, y() + middle, width + 4, 2);
        fl_color(labelcolor());
        fl_draw(label(), x() + 8, y(), width, height, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    }
};

// A horizontal trackbar with tick marks under it: a groove on the dialog's
// face, no frame, the marks under the thumb's centre at each position.
class TickSlider : public Fl_Slider {
public:
    TickSlider(int x, int y, int w, int h) : Fl_Slider(x, y, w, h)
    {
        type(FL_HOR_NICE_SLIDER);
        box(FL_FLAT_BOX);
    }
    int frequency = 1;
    void draw() override
    {
        // The lowest 6 pixels hold the ticks; the slider itself is drawn in the track above them.
        const int track = h() - 6;
        draw_box(FL_FLAT_BOX, color());
        draw(x(), y(), w(), track);
        draw_label();
        const int span = static_cast<int>(maximum());
        // Tick spacing comes from maximum() alone; a maximum of zero or less draws no ticks.
        if (span <= 0)
            return;
        fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
        // The toolkit's thumb on a nice slider: half the track and 5 wide.
        const int thumb = track / 2 + 5;
        const int left = x() + thumb / 2, width = w() - thumb;
        auto tick = [&](int at) {
            // With w 100 and h 26, track is 20, thumb 15, left x + 7 and width 85. At 5 of 10 this
            // gives left + 42.
            const int px = left + width * at / span;
            fl_line(px, y() + track + 1, px, y() + h() - 2);
        };
        // A frequency of 3 with span 10 draws ticks at 0, 3, 6 and 9, and then at 10. A frequency
        // of zero or less draws only the last tick.
        for (int at = 0; frequency > 0 && at < span; at += frequency)
            tick(at);
        tick(span);
    }
    using Fl_Slider::draw;
};

class Shell : public Fl_Double_Window {
public:
    Shell(int w, int h, const char* title, DialogEvents& events, int defaultButton)
        : Fl_Double_Window(w, h, title), events_(events), default_(defaultButton)
    {
    }
    int handle(int event) override
    {
        // Children get the event first; Return reaches the default button here only when no child
        // used it.
        if (Fl_Double_Window::handle(event))
            return 1;
        // Return with no one else taking it: the default button, or OK.
        if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
            Press(default_);
            return 1;
        }
        return 0;
    }
    void Press(int id) { PressButton(events_, id); }

private:
    DialogEvents& events_;
    int default_;
};

class ToolkitDialog : public DialogWindow {
public:
    ToolkitDialog(const DialogTemplate& dialog, DialogEvents& events, const OwnerWindow* owner)
        : events_(events), hasOwner_(owner != nullptr)
    {
        // The owner is copied, so its geometry stays usable after the caller's object is gone.
        if (owner)
            owner_ = *owner;
        window_ = new Shell(
            UnitsToPixelsX(dialog.width), UnitsToPixelsY(dialog.height), nullptr, events, dialog.DefaultButton());
        window_->copy_label(dialog.title.c_str());
        // The close box and Escape end the dialog through OnCancel.
        window_->callback([](Fl_Widget*, void* self) { static_cast<ToolkitDialog*>(self)->events_.OnCancel(); }, this);
        for (const ControlTemplate& control : dialog.controls)
            Make(control);
        window_->end();
        CentreOn(*window_, hasOwner_ ? &owner_ : nullptr);
    }
    ~ToolkitDialog() override
    {
        window_->hide();
        // A window may be ended from inside one of its own callbacks.
        Fl::delete_widget(window_);
    }

    int RunModal() override
    {
        ModalCover cover(hasOwner_ ? &owner_ : nullptr);
        events_.OnInitDialog();
        // OnInitDialog may already have ended the dialog; it is then never shown.
        if (!ended_ && !QuittingAtOnce())
            ShowModal(*window_);
        while (!ended_ && window_->shown() && !QuittingAtOnce())
            Fl::wait(0.1);
        // No one stays to answer: the dialog ends as its Cancel ends it, so
        // that nothing it changed is kept.
        if (!ended_ && QuittingAtOnce())
            events_.OnCancel();
        window_->hide();
        // A dialog that ends without End answers kIdCancel.
        return ended_ ? result_ : kIdCancel;
    }
    void Show() override
    {
        // A modeless show: no cover and no wait loop.
        events_.OnInitDialog();
        window_->show();
    }
    void End(int result) override
    {
        ended_ = true;
        result_ = result;
        // Hiding makes shown() false, which ends RunModal's loop.
        window_->hide();
    }
    void SetTitle(const std::string& title) override { window_->copy_label(title.c_str()); }

    bool Has(int id) const override { return controls_.count(id) != 0; }
    void SetEnabled(int id, bool on) override
    {
        if (Fl_Widget* w = At(id)) {
            if (on)
                w->activate();
            else
                w->deactivate();
        }
    }
    void SetReadOnly(int id, bool on) override
    {
        if (auto* input = dynamic_cast<Fl_Input*>(At(id)))
            input->readonly(on ? 1 : 0);
    }
    void SetText(int id, const std::string& text) override
    {
        if (auto* input = dynamic_cast<Fl_Input*>(At(id)))
            input->value(text.c_str());
        else if (Fl_Widget* w = At(id))
            w->copy_label(LabelText(text).c_str());
    }
    std::string GetText(int id) override
    {
        if (auto* input = dynamic_cast<Fl_Input*>(At(id)))
            return input->value();
        return "";
    }
    void SetCheck(int id, int state) override
    {
        // TriStateCheck is tested before Fl_Button, since it is one too. A plain button treats any
        // state but 1 as unchecked.
        if (auto* check = dynamic_cast<TriStateCheck*>(At(id)))
            check->State(state);
        else if (auto* button = dynamic_cast<Fl_Button*>(At(id)))
            button->value(state == 1);
    }
    int GetCheck(int id) override
    {
        if (auto* check = dynamic_cast<TriStateCheck*>(At(id)))
            return check->State();
        auto* button = dynamic_cast<Fl_Button*>(At(id));
        return button ? button->value() : 0;
    }
    void ResetItems(int id) override
    {
        if (auto* choice = dynamic_cast<Fl_Choice*>(At(id)))
            choice->clear();
        else if (auto* list = dynamic_cast<Fl_Browser*>(At(id)))
            list->clear();
    }
    void AddItem(int id, const std::string& text) override
    {
        if (auto* choice = dynamic_cast<Fl_Choice*>(At(id))) {
            choice->add(ChoiceItemText(text).c_str());
            // Adding to an empty choice selects the first item; a combo box
            // shows none until told.
            if (ItemCount(id) == 1)
                choice->value(-1);
        } else if (auto* list = dynamic_cast<Fl_Browser*>(At(id))) {
            // "@." shows the rest of the line as it is.
            list->add(("@." + text).c_str());
        }
    }
    void DeleteItem(int id, int index) override
    {
        if (index < 0 || index >= ItemCount(id))
            return;
        // Indices outside the list were rejected above.
        if (auto* choice = dynamic_cast<Fl_Choice*>(At(id)))
            choice->remove(index);
        else if (auto* list = dynamic_cast<Fl_Browser*>(At(id)))
            list->remove(index + 1);
    }
    int ItemCount(int id) override
    {
        if (auto* choice = dynamic_cast<Fl_Choice*>(At(id))) {
            const int size = choice->size();
            // size() counts the choice's terminating item, so three items give a size of 4 and a
            // count of 3.
            return size > 0 ? size - 1 : 0;
        }
        if (auto* list = dynamic_cast<Fl_Browser*>(At(id)))
            return list->size();
        return 0;
    }
    void SetCurrent(int id, int index) override
    {
        const bool inside = index >= 0 && index < ItemCount(id);
        if (auto* choice = dynamic_cast<Fl_Choice*>(At(id))) {
            // An index outside the items clears the choice to -1 and leaves the list with nothing
            // selected.
            choice->value(inside ? index : -1);
            choice->redraw();
        } else if (auto* list = dynamic_cast<Fl_Browser*>(At(id))) {
            list->deselect();
            if (inside)
                list->select(index + 1);
        }
    }
    int GetCurrent(int id) override
    {
        if (auto* choice = dynamic_cast<Fl_Choice*>(At(id)))
            return choice->value();
        if (auto* list = dynamic_cast<Fl_Browser*>(At(id)))
            return list->value() - 1;
        return -1;
    }
    int IsItemSelected(int id, int index) override
    {
        auto* list = dynamic_cast<Fl_Browser*>(At(id));
        // The answer is -1 for a control that is not a list or an index outside it.
        if (!list || index < 0 || index >= list->size())
            return -1;
        return list->selected(index + 1) ? 1 : 0;
    }
    void SetSliderRange(int id, int lowest, int highest) override
    {
        if (auto* slider = dynamic_cast<TickSlider*>(At(id))) {
            slider->bounds(lowest, highest);
            slider->redraw();
        }
    }
    void SetSliderTicks(int id, int frequency) override
    {
        if (auto* slider = dynamic_cast<TickSlider*>(At(id))) {
            slider->frequency = frequency;
            slider->redraw();
        }
    }
    void SetSliderPosition(int id, int position) override
    {
        if (auto* slider = dynamic_cast<TickSlider*>(At(id)))
            slider->value(position);
    }
    int GetSliderPosition(int id) override
    {
        auto* slider = dynamic_cast<TickSlider*>(At(id));
        return slider ? static_cast<int>(slider->value()) : 0;
    }
    void Focus(int id) override
    {
        if (Fl_Widget* w = At(id))
            w->take_focus();
    }

private:
    Fl_Widget* At(int id) const
    {
        auto found = controls_.find(id);
        return found == controls_.end() ? nullptr : found->second;
    }

    // The id of a control; the widget's own argument is its callback's data.
    int IdOf(const Fl_Widget* w) const
    {
        // A linear scan; a widget registered under no id gives -1.
        for (const auto& [id, widget] : controls_)
            if (widget == w)
                return id;
        return -1;
    }
    static void Clicked(Fl_Widget* w, void* self)
    {
        if (auto* check = dynamic_cast<TriStateCheck*>(w))
            check->Toggled();
        auto* dialog = static_cast<ToolkitDialog*>(self);
        dialog->window_->Press(dialog->IdOf(w));
    }
    static void Selected(Fl_Widget* w, void* self)
    {
        auto* dialog = static_cast<ToolkitDialog*>(self);
        dialog->events_.OnCommand(dialog->IdOf(w), kSelectionChanged);
    }
    static void Slid(Fl_Widget* w, void* self)
    {
        const int event = Fl::event();
        // A release ends the track. A key move in either direction reports kSliderLineDown, and
        // anything else a thumb move.
        const int code = event == FL_RELEASE ? kSliderEndTrack
            : event == FL_KEYBOARD           ? kSliderLineDown
                                             : kSliderThumbTrack;
        auto* dialog = static_cast<ToolkitDialog*>(self);
        dialog->events_.OnSlider(dialog->IdOf(w), code);
    }

    void Make(const ControlTemplate& c)
    {
        const int x = UnitsToPixelsX(c.x), y = UnitsToPixelsY(c.y);
        const int w = UnitsToPixelsX(c.width), h = UnitsToPixelsY(c.height);
        Fl_Widget* widget = nullptr;
        switch (c.kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            Fl_Button* button =
                c.kind == ControlKind::DefaultButton ? new Fl_Return_Button(x, y, w, h) : new Fl_Button(x, y, w, h);
            button->callback(Clicked, this);
            widget = button;
            break;
        }
        case ControlKind::GroupBox:
            widget = new GroupFrame(x, y, w, h);
            break;
        case ControlKind::Static: {
            auto* box = new Fl_Box(x, y, w, h);
            const Fl_Align side = c.flags & kAlignRight ? FL_ALIGN_RIGHT
                : c.flags & kAlignCentre                ? FL_ALIGN_CENTER
                                                        : FL_ALIGN_LEFT;
            box->align(side | FL_ALIGN_INSIDE);
            widget = box;
            break;
        }
        case ControlKind::Edit: {
            auto* input = new AlignedInput(x, y, w, h, (c.flags & kAlignRight) != 0);
            input->box(c.flags & kBorder ? FL_DOWN_BOX : FL_FLAT_BOX);
            if (!(c.flags & kBorder))
                input->color(FL_BACKGROUND_COLOR);
            input->readonly(c.flags & kReadOnly ? 1 : 0);
            input->textsize(kFontSize);
            input->textfont(DialogFont());
            // Typing sends nothing; the text is read on OK.
            input->when(FL_WHEN_NEVER);
            widget = input;
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            Fl_Button* button = c.kind == ControlKind::CheckBox ? static_cast<Fl_Button*>(new TriStateCheck(x, y, w, h))
                                                                : new Fl_Round_Button(x, y, w, h);
            if (c.kind == ControlKind::RadioButton)
                button->type(FL_RADIO_BUTTON);
            button->callback(Clicked, this);
            widget = button;
            break;
        }
        case ControlKind::ComboBox: {
            // A combo box gets its closed height, not the template's height.
            auto* choice = new Fl_Choice(x, y, w, UnitsToPixelsY(kClosedComboHeight));
            choice->textsize(kFontSize);
            choice->textfont(DialogFont());
            choice->callback(Selected, this);
            choice->when(FL_WHEN_CHANGED);
            widget = choice;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new WholeLineList(x, y, w, h);
            list->textsize(kFontSize);
            list->textfont(DialogFont());
            list->callback(Selected, this);
            list->when(FL_WHEN_CHANGED);
            widget = list;
            break;
        }
        case ControlKind::Slider: {
            auto* slider = new TickSlider(x, y, w, h);
            slider->step(1);
            slider->callback(Slid, this);
            slider->when(FL_WHEN_CHANGED | FL_WHEN_RELEASE_ALWAYS);
            widget = slider;
            break;
        }
        }
        widget->labelsize(kFontSize);
        widget->labelfont(DialogFont());
        // Inputs, combo boxes and lists show their content, not a label.
        if (c.kind != ControlKind::Edit && c.kind != ControlKind::ComboBox && c.kind != ControlKind::ListBox)
            widget->copy_label(LabelText(c.text).c_str());
        // A control with a negative id is made but cannot be reached by id.
        if (c.id >= 0)
            controls_[c.id] = widget;
    }

    Shell* window_ = nullptr;
    DialogEvents& events_;
    OwnerWindow owner_;
    bool hasOwner_;
    std::map<int, Fl_Widget*> controls_;
    bool ended_ = false;
    int result_ = kIdCancel;
};

class ToolkitBackend : public DialogBackend {
public:
    std::unique_ptr<DialogWindow> Create(
        const DialogTemplate& dialog, DialogEvents& events, const OwnerWindow* owner) override
    {
        // With no display there is no dialog; the caller gets null.
        if (!fl_display)
            return nullptr;
        return std::make_unique<ToolkitDialog>(dialog, events, owner);
    }
};

// This is not owned; null means the toolkit backend is used.
DialogBackend* chosen = nullptr;

}  // namespace

DialogBackend& ToolkitDialogs()
{
    // The backend is created on the first call and lives until the program exits.
    static ToolkitBackend backend;
    return backend;
}

DialogBackend& CurrentDialogBackend()
{
    return chosen ? *chosen : ToolkitDialogs();
}

void SetDialogBackend(DialogBackend* backend)
{
    chosen = backend;
}

}  // namespace framework
