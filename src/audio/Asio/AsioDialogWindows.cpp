/*
 * Builds the three ASIO dialogs as windows over their logic and runs each modally. The properties
 * and routing windows wrap their model in a subclass whose Refresh also repaints the window, so
 * refreshes from the model or the port show up. Every control handler applies its change through
 * Act, which then repaints and so covers the changes that do not refresh. The clock-rate window
 * has no model and parses its edit only after the modal loop.
 */
#include "AsioDialogWindows.h"

#include "AsioClockRate.h"
#include "AsioPropertiesModel.h"
#include "AsioRoutingModel.h"
#include "resources/DialogIds.h"
#include "src/loft/TCtrlers.h"
#include "src/loft/TDlg.h"
#include "src/loft/TLogicDlg.h"

#include <functional>
#include <memory>

namespace {

// Replaces the menu's entries with items, in order, and then selects the entry at selected.
void Show(ICtrlerMenu* menu, const std::vector<TStr>& items, int selected)
{
    menu->Clear();
    for (const TStr& item : items)
        menu->Add(item);
    menu->SetSelection(selected);
}

// The models, showing their window again whenever they are refreshed, also
// by the port after a driver reset.
class TShownProperties : public TAsioPropertiesModel {
public:
    // show_ runs after the base refresh so the window reads updated fields. The refresh the base
    // constructor performs is a call during construction and reaches only the base version, before
    // show_ exists.
    TShownProperties(IASIO& port, std::function<void()> show) : TAsioPropertiesModel(port), show_(std::move(show)) { }
    void Refresh(int full) override
    {
        TAsioPropertiesModel::Refresh(full);
        show_();
    }

private:
    std::function<void()> show_;
};

class TShownRouting : public TAsioRoutingModel {
public:
    TShownRouting(IASIO& port, std::function<void()> show) : TAsioRoutingModel(port), show_(std::move(show)) { }
    void Refresh() override
    {
        TAsioRoutingModel::Refresh();
        show_();
    }

private:
    std::function<void()> show_;
};

template <class Window, class Change> void Act(Window& window, Change change)
{
    change();
    window.Show();
}

class TASIOPrpWindow : public TLogicDlg<TShownProperties> {
public:
    explicit TASIOPrpWindow(IASIO& port)
        : TLogicDlg(DialogId::kAsioProperties),
          drivers_(TCtrlerMenu::Create(this, AsioPropertiesControl::kDriver, Handler(&TASIOPrpWindow::DriverChanged))),
          clocks_(TCtrlerMenu::Create(this, AsioPropertiesControl::kClock, Handler(&TASIOPrpWindow::ClockChanged))),
          size_(TCtrlerSlider::Create(this, AsioPropertiesControl::kBufferSize, Handler(&TASIOPrpWindow::SizeChanged))),
          sizeText_(TCtrlerEdit::Create(this, AsioPropertiesControl::kBufferSizeText, "", nullptr)),
          minimumText_(TCtrlerEdit::Create(this, AsioPropertiesControl::kMinimumText, "", nullptr))
    {
        TCtrlerButton::Create(this, AsioPropertiesControl::kControlPanel, Handler(&TASIOPrpWindow::OpenPanel));
        // Both texts are for display only and are filled from the model.
        sizeText_->SetEnabled(0);
        minimumText_->SetEnabled(0);
        // Show returns early until logic_ is assigned, so the explicit call right after is the
        // first paint.
        logic_ = std::make_unique<TShownProperties>(port, [this] { Show(); });
        Show();
    }

    void Show()
    {
        if (!logic_)
            return;
        // The leading :: reaches the free helper, which the member Show hides inside the class.
        const TAsioPropertiesModel& m = *logic_;
        ::Show(drivers_, m.drivers, m.driverSelected);
        ::Show(clocks_, m.clocks, m.clockSelected);
        size_->SetRange(m.sliderMinimum, m.sliderMaximum, TAsioPropertiesModel::kSliderStep, TCtrlerSlider::kEndTicks);
        size_->SetValue(m.sliderValue);
        sizeText_->SetText(m.sizeText);
        minimumText_->SetText(m.minimumText);
    }

private:
    // The model refreshes itself only for some changes; the window shows
    // every one.
    void DriverChanged()
    {
        Act(*this, [&] { logic_->ChooseDriver(drivers_->GetSelection()); });
    }
    void ClockChanged()
    {
        // ChooseClock refills only the clocks and calls no Refresh, so the repaint from Act is
        // what shows the new selection.
        Act(*this, [&] { logic_->ChooseClock(clocks_->GetSelection()); });
    }
    void SizeChanged()
    {
        // MoveSlider refreshes only when the size really changes; Act repaints either way, which
        // snaps the slider back to the stored size.
        Act(*this, [&] { logic_->MoveSlider(size_->GetValue()); });
    }
    void OpenPanel() { logic_->OpenControlPanel(); }

    ICtrlerMenu* drivers_;
    ICtrlerMenu* clocks_;
    ICtrlerSlider* size_;
    ICtrlerEdit* sizeText_;
    ICtrlerEdit* minimumText_;
};

class TASIORoutWindow : public TLogicDlg<TShownRouting> {
public:
    explicit TASIORoutWindow(IASIO& port) : TLogicDlg(DialogId::kAsioRouting)
    {
        inputs_[0] = TCtrlerMenu::Create(this, AsioRoutingControl::kInput1, Handler(&TASIORoutWindow::Input1));
        inputs_[1] = TCtrlerMenu::Create(this, AsioRoutingControl::kInput2, Handler(&TASIORoutWindow::Input2));
        outputs_[0] = TCtrlerMenu::Create(this, AsioRoutingControl::kOutput1, Handler(&TASIORoutWindow::Output1));
        outputs_[1] = TCtrlerMenu::Create(this, AsioRoutingControl::kOutput2, Handler(&TASIORoutWindow::Output2));
        TCtrlerButton::Create(this, AsioRoutingControl::kInputDefault, Handler(&TASIORoutWindow::InputDefault));
        TCtrlerButton::Create(this, AsioRoutingControl::kInputAllOff, Handler(&TASIORoutWindow::InputAllOff));
        TCtrlerButton::Create(this, AsioRoutingControl::kOutputDefault, Handler(&TASIORoutWindow::OutputDefault));
        TCtrlerButton::Create(this, AsioRoutingControl::kOutputAllOff, Handler(&TASIORoutWindow::OutputAllOff));
        logic_ = std::make_unique<TShownRouting>(port, [this] { Show(); });
        Show();
    }

    void Show()
    {
        if (!logic_)
            return;
        // Each side has two host channels; the menu at index host shows that side's entries,
        // selection and enabled state for that channel.
        for (int host = 0; host < 2; ++host) {
            Show(inputs_[host], logic_->inputs, host);
            Show(outputs_[host], logic_->outputs, host);
        }
    }

private:
    // Here too ::Show names the free helper that this member hides.
    static void Show(ICtrlerMenu* menu, const TAsioRoutingModel::TSide& side, int host)
    {
        ::Show(menu, side.entries[host], side.selected[host]);
        menu->SetEnabled(side.enabled[host] ? 1 : 0);
    }
    void Input1()
    {
        Act(*this, [&] { logic_->ChooseInput(0, inputs_[0]->GetSelection()); });
    }
    void Input2()
    {
        Act(*this, [&] { logic_->ChooseInput(1, inputs_[1]->GetSelection()); });
    }
    void Output1()
    {
        Act(*this, [&] { logic_->ChooseOutput(0, outputs_[0]->GetSelection()); });
    }
    void Output2()
    {
        Act(*this, [&] { logic_->ChooseOutput(1, outputs_[1]->GetSelection()); });
    }
    void InputDefault()
    {
        Act(*this, [&] { logic_->InputDefault(); });
    }
    void InputAllOff()
    {
        Act(*this, [&] { logic_->InputAllOff(); });
    }
    void OutputDefault()
    {
        Act(*this, [&] { logic_->OutputDefault(); });
    }
    void OutputAllOff()
    {
        Act(*this, [&] { logic_->OutputAllOff(); });
    }
    ICtrlerMenu* inputs_[2];
    ICtrlerMenu* outputs_[2];
};

class TASIOClockWindow : public TDlg {
public:
    TASIOClockWindow()
        : TDlg(DialogId::kAsioClockrate), rate_(TCtrlerEdit::Create(this, AsioClockrateControl::kRate, "", nullptr))
    {
    }
    float Run()
    {
        DoModal();
        // The text is read after DoModal returns and counts only if the dialog was accepted.
        return ClockRateFromText(rate_->GetText(), WasAccepted() != 0);
    }

private:
    ICtrlerEdit* rate_;
};

template <class Window, class... Args> void RunModal(Args&... args)
{
    // A failed allocation shows nothing and returns; otherwise the window runs modally and is then
    // handed to Destroy rather than deleted here.
    auto* dialog = new (std::nothrow) Window(args...);
    if (!dialog)
        return;
    dialog->DoModal();
    dialog->Destroy();
}

}  // namespace

void TAsioDialogWindows::RunSettings(IASIO& port)
{
    RunModal<TASIOPrpWindow>(port);
}

void TAsioDialogWindows::RunRouting(IASIO& port)
{
    RunModal<TASIORoutWindow>(port);
}

float TAsioDialogWindows::RunClockRate(IASIO&)
{
    // This dialog lives on the stack and never uses the port.
    TASIOClockWindow dialog;
    return dialog.Run();
}

IAsioDialogs& AsioDialogWindows()
{
    // Built on first use and shared by every caller afterwards.
    static TAsioDialogWindows windows;
    return windows;
}
