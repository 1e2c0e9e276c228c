/*
 * Puts TMultiMediaPrp in a modal window. The constructor creates one controller per dialog
 * control, and each change handler forwards that control's new selection or value to the logic.
 * TControls maps the logic's SoundcardControl ids back onto those controllers. RunSoundcardWindow
 * creates one such window, runs it and destroys it.
 */
#include "SoundcardWindow.h"

TSoundcardWindow::TSoundcardWindow(IMultiMedia* port) : TLogicDlg(DialogId::kSoundcard)
{
    // Every controller must exist before logic_ is made, because the logic's constructor fills,
    // selects and enables them straight away.
    controls_.inPorts =
        TCtrlerMenu::Create(this, SoundcardControl::kInPorts, Handler(&TSoundcardWindow::InPortChanged));
    controls_.outPorts =
        TCtrlerMenu::Create(this, SoundcardControl::kOutPorts, Handler(&TSoundcardWindow::OutPortChanged));
    controls_.recordAhead =
        TCtrlerSlider::Create(this, SoundcardControl::kRecordAhead, Handler(&TSoundcardWindow::RecordAheadChanged));
    controls_.playAhead =
        TCtrlerSlider::Create(this, SoundcardControl::kPlayAhead, Handler(&TSoundcardWindow::PlayAheadChanged));
    // Read-only text fields with no change handler.
    controls_.recordText = TCtrlerEdit::Create(this, SoundcardControl::kRecordText, "", nullptr);
    controls_.playText = TCtrlerEdit::Create(this, SoundcardControl::kPlayText, "", nullptr);
    logic_ = std::make_unique<TMultiMediaPrp>(port, controls_);
}

void TSoundcardWindow::TControls::FillList(int control, const std::vector<TStr>& items)
{
    // The list is cleared first, so a refill replaces the old items instead of adding to them.
    Menu(control)->Clear();
    for (const TStr& item : items)
        Menu(control)->Add(item);
}

void TSoundcardWindow::TControls::Select(int control, int index)
{
    Menu(control)->SetSelection(index);
}

void TSoundcardWindow::TControls::SetSlider(int control, int lowest, int highest, int step, int position)
{
    // The range and ticks are set before the value, so the position is set against the new range.
    Slider(control)->SetRange(lowest, highest, step, TCtrlerSlider::kEndTicks);
    Slider(control)->SetValue(position);
}

void TSoundcardWindow::TControls::Enable(int control, bool on)
{
    ICtrlerCtrl* controller = nullptr;
    // Any id other than the two lists and the two sliders goes to the text fields, and Text picks
    // the play text for any id that is not the record text.
    if (control == SoundcardControl::kInPorts || control == SoundcardControl::kOutPorts)
        controller = Menu(control);
    else if (control == SoundcardControl::kRecordAhead || control == SoundcardControl::kPlayAhead)
        controller = Slider(control);
    else
        controller = Text(control);
    controller->SetEnabled(on ? 1 : 0);
}

void TSoundcardWindow::TControls::SetText(int control, const TStr& text)
{
    Text(control)->SetText(text);
}

void TSoundcardWindow::InPortChanged()
{
    // Hands over the index of the newly selected list entry.
    logic_->InPortChanged(controls_.inPorts->GetSelection());
}

void TSoundcardWindow::OutPortChanged()
{
    logic_->OutPortChanged(controls_.outPorts->GetSelection());
}

void TSoundcardWindow::RecordAheadChanged()
{
    logic_->RecordAheadChanged(controls_.recordAhead->GetValue());
}

void TSoundcardWindow::PlayAheadChanged()
{
    logic_->PlayAheadChanged(controls_.playAhead->GetValue());
}

void RunSoundcardWindow(IMultiMedia* port)
{
    // If allocation fails, nothing is shown.
    auto* dialog = new (std::nothrow) TSoundcardWindow(port);
    if (!dialog)
        return;
    dialog->DoModal();
    // The window is released through Destroy after DoModal returns, not with delete.
    dialog->Destroy();
}
