/*
 * Binds the MIDI Settings dialog's controls to a TMidiSettingsPanel. The constructor builds the
 * controls and fills them from the panel. Each button handler passes one list's selected rows to
 * the panel, then refills the installed list. Each channel menu hands over its selection at once.
 * The boxes are read only in the destructor, which passes them to the panel's Ok.
 */
#include "MidiSettingsWindow.h"

#include "resources/DialogIds.h"
#include "src/base/DestructorBracket.h"

namespace {

// The check boxes of the panel's boxes, in its order.
constexpr int kBoxIds[TMidiSettingsPanel::kBoxes] = {MidiSettingsControl::kThrough, MidiSettingsControl::kInputControl,
    MidiSettingsControl::kInputProgram, MidiSettingsControl::kOutputControl, MidiSettingsControl::kOutputProgram};
// The channel menus, in the same order as channels_ and as the three handlers below.
constexpr int kChannelIds[3] = {
    MidiSettingsControl::kUpperChannel, MidiSettingsControl::kLowerChannel, MidiSettingsControl::kPedalChannel};

}  // namespace

TMidiSettingsWindow::TMidiSettingsWindow(IMultiMediaMidi& driver)
    : TDlg(DialogId::kMidiSettings), panel_(driver),
      availableIn_(TCtrlerList::Create(this, MidiSettingsControl::kAvailableInputs, nullptr)),
      installedIn_(TCtrlerList::Create(this, MidiSettingsControl::kInstalledInputs, nullptr)),
      availableOut_(TCtrlerList::Create(this, MidiSettingsControl::kAvailableOutputs, nullptr)),
      installedOut_(TCtrlerList::Create(this, MidiSettingsControl::kInstalledOutputs, nullptr))
{
    TCtrlerButton::Create(this, MidiSettingsControl::kInsertInputs, Handler(&TMidiSettingsWindow::InsertInputs));
    TCtrlerButton::Create(this, MidiSettingsControl::kDeleteInputs, Handler(&TMidiSettingsWindow::DeleteInputs));
    TCtrlerButton::Create(this, MidiSettingsControl::kInsertOutputs, Handler(&TMidiSettingsWindow::InsertOutputs));
    TCtrlerButton::Create(this, MidiSettingsControl::kDeleteOutputs, Handler(&TMidiSettingsWindow::DeleteOutputs));
    // Handlers follow kChannelIds' order, so channels_[0] reports through UpperChanged.
    const CtrlerHandler channelHandlers[3] = {Handler(&TMidiSettingsWindow::UpperChanged),
        Handler(&TMidiSettingsWindow::LowerChanged), Handler(&TMidiSettingsWindow::PedalChanged)};
    // Each box starts from the panel's current state and has no handler; its value is read only
    // when the dialog is destroyed.
    for (int box = 0; box < TMidiSettingsPanel::kBoxes; ++box)
        boxes_[box] = TCtrlerBoolean::Create(
            this, kBoxIds[box], panel_.BoxTicked(static_cast<TMidiSettingsPanel::Box>(box)), nullptr);
    Fill(availableIn_, panel_.AvailableInputs());
    Fill(installedIn_, panel_.InstalledInputs());
    Fill(availableOut_, panel_.AvailableOutputs());
    Fill(installedOut_, panel_.InstalledOutputs());
    // Each of the three menus gets the same ChannelTexts entries, then selects the panel's entry
    // for its manual.
    for (int manual = 0; manual < 3; ++manual) {
        channels_[manual] = TCtrlerMenu::Create(this, kChannelIds[manual], channelHandlers[manual]);
        for (const TStr& text : TMidiSettingsPanel::ChannelTexts())
            channels_[manual]->Add(text);
        channels_[manual]->SetSelection(panel_.ChannelEntry(static_cast<TMidiSettingsPanel::Manual>(manual)));
    }
}

TMidiSettingsWindow::~TMidiSettingsWindow() noexcept(false)
{
    // After Cancel nothing was read: the boxes hold their first states and
    // the panel changes nothing.
    DestructorBracket([this] {
        int ticked[TMidiSettingsPanel::kBoxes];
        for (int box = 0; box < TMidiSettingsPanel::kBoxes; ++box)
            ticked[box] = boxes_[box]->GetValue();
        // The values reach the panel in its box order, which kBoxIds mirrors.
        panel_.Ok(ticked);
        Close(1);
    });
}

// Answers the selected row indexes in ascending order, or empty when none is selected.
std::vector<int> TMidiSettingsWindow::Selected(ICtrlerList* list)
{
    std::vector<int> selected;
    for (int i = 0; i < list->Count(); ++i)
        if (list->IsSelected(i))
            selected.push_back(i);
    return selected;
}

void TMidiSettingsWindow::Fill(ICtrlerList* list, const std::vector<TStr>& items)
{
    // Clearing first makes a refill replace the rows instead of appending to them.
    list->Clear();
    for (const TStr& item : items)
        list->Add(item);
}

void TMidiSettingsWindow::InsertInputs()
{
    // Only the installed list is refilled; the available list stays as it was.
    panel_.InsertInputs(Selected(availableIn_));
    Fill(installedIn_, panel_.InstalledInputs());
}

void TMidiSettingsWindow::DeleteInputs()
{
    panel_.DeleteInputs(Selected(installedIn_));
    Fill(installedIn_, panel_.InstalledInputs());
}

void TMidiSettingsWindow::InsertOutputs()
{
    panel_.InsertOutputs(Selected(availableOut_));
    Fill(installedOut_, panel_.InstalledOutputs());
}

void TMidiSettingsWindow::DeleteOutputs()
{
    panel_.DeleteOutputs(Selected(installedOut_));
    Fill(installedOut_, panel_.InstalledOutputs());
}

void TMidiSettingsWindow::UpperChanged()
{
    // The channel goes to the panel at once, not when OK is pressed.
    panel_.ChooseChannel(TMidiSettingsPanel::kUpper, channels_[0]->GetSelection());
}

void TMidiSettingsWindow::LowerChanged()
{
    panel_.ChooseChannel(TMidiSettingsPanel::kLower, channels_[1]->GetSelection());
}

void TMidiSettingsWindow::PedalChanged()
{
    panel_.ChooseChannel(TMidiSettingsPanel::kPedal, channels_[2]->GetSelection());
}

void RunMidiSettingsWindow(IMultiMediaMidi& driver)
{
    // When the dialog cannot be allocated, nothing is shown.
    auto* dialog = new (std::nothrow) TMidiSettingsWindow(driver);
    if (!dialog)
        return;
    // DoModal returns when the dialog ends; only then is it destroyed.
    dialog->DoModal();
    dialog->Destroy();
}
