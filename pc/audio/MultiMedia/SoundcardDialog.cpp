/*
 * Connects a soundcard port to its properties dialog. TMultiMediaPrp loads the port's current
 * ports and delays into the controls when it is built, and passes each control change straight to
 * the port. When it is destroyed without Accept having been called, it writes the saved values
 * back. The dialog is shown only through a runner installed with SetSoundcardDialogRunner, which
 * RunSoundcardDialog calls if one is set.
 */
#include "SoundcardDialog.h"

#include <cstdio>

namespace {

// The installed runner; it stays null until SetSoundcardDialogRunner is called, and while it is
// null RunSoundcardDialog does nothing.
SoundcardDialogRunner dialogRunner = nullptr;

// Builds the names of entries 0 to count-1 by calling the given name getter on the port; a count
// of zero or less gives an empty list.
std::vector<TStr> Names(int count, TStr (IMultiMedia::*name)(int), IMultiMedia* port)
{
    std::vector<TStr> names;
    for (int i = 0; i < count; ++i)
        names.push_back((port->*name)(i));
    return names;
}

}  // namespace

TStr MillisecondsText(int milliseconds)
{
    // 32 characters hold any int together with the suffix.
    char text[32];
    std::snprintf(text, sizeof text, "%d ms", milliseconds);
    return TStr(text);
}

TMultiMediaPrp::TMultiMediaPrp(IMultiMedia* port, ISoundcardControls& controls) : port_(port), controls_(controls)
{
    // The input runs for as long as this object exists; the destructor turns it off again.
    port_->SetInputAlwaysOn(1);
    controls_.Enable(SoundcardControl::kRecordText, false);
    controls_.Enable(SoundcardControl::kPlayText, false);
    // The opening values are kept so the destructor can write them back when the dialog closes
    // without OK.
    inPort_ = port_->GetInPort();
    outPort_ = port_->GetOutPort();
    recordAhead_ = port_->GetRecordAhead();
    playAhead_ = port_->GetPlayAhead();
    controls_.FillList(SoundcardControl::kInPorts, Names(port_->GetInPortCount(), &IMultiMedia::GetInPortName, port_));
    controls_.Select(SoundcardControl::kInPorts, inPort_);
    // The record-ahead slider is enabled only when an input is chosen; index 0 is the first entry,
    // which TMultiMedia lists as none.
    controls_.Enable(SoundcardControl::kRecordAhead, inPort_ != 0);
    controls_.FillList(
        SoundcardControl::kOutPorts, Names(port_->GetOutPortCount(), &IMultiMedia::GetOutPortName, port_));
    controls_.Select(SoundcardControl::kOutPorts, outPort_);
    controls_.Enable(SoundcardControl::kPlayAhead, outPort_ != 0);
    controls_.SetSlider(SoundcardControl::kRecordAhead, kLowest, kHighest, kStep, recordAhead_);
    controls_.SetSlider(SoundcardControl::kPlayAhead, kLowest, kHighest, kStep, playAhead_);
    // Rounds down to a multiple of 5 ms, the slider's step, so 83 would show as 80 ms.
    controls_.SetText(SoundcardControl::kRecordText, MillisecondsText(recordAhead_ / 5 * 5));
    controls_.SetText(SoundcardControl::kPlayText, MillisecondsText(playAhead_ / 5 * 5));
}

TMultiMediaPrp::~TMultiMediaPrp()
{
    if (!accepted_) {
        port_->SetInPort(inPort_);
        port_->SetOutPort(outPort_);
        port_->SetRecordAhead(recordAhead_);
        port_->SetPlayAhead(playAhead_);
    }
    // Runs whether or not the dialog was accepted.
    port_->SetInputAlwaysOn(0);
}

void TMultiMediaPrp::InPortChanged(int selection)
{
    // When the port refuses the index, the list is reset to show the port that is actually
    // current; the slider is enabled from the selection, as in the constructor.
    if (!port_->SetInPort(selection))
        controls_.Select(SoundcardControl::kInPorts, port_->GetInPort());
    controls_.Enable(SoundcardControl::kRecordAhead, selection != 0);
}

void TMultiMediaPrp::OutPortChanged(int selection)
{
    if (!port_->SetOutPort(selection))
        controls_.Select(SoundcardControl::kOutPorts, port_->GetOutPort());
    controls_.Enable(SoundcardControl::kPlayAhead, selection != 0);
}

void TMultiMediaPrp::RecordAheadChanged(int milliseconds)
{
    // The text shows the value as passed in, not as the port stores it.
    port_->SetRecordAhead(milliseconds);
    controls_.SetText(SoundcardControl::kRecordText, MillisecondsText(milliseconds));
}

void TMultiMediaPrp::PlayAheadChanged(int milliseconds)
{
    port_->SetPlayAhead(milliseconds);
    controls_.SetText(SoundcardControl::kPlayText, MillisecondsText(milliseconds));
}

void SetSoundcardDialogRunner(SoundcardDialogRunner runner)
{
    dialogRunner = runner;
}

void RunSoundcardDialog(IMultiMedia* port)
{
    if (dialogRunner)
        dialogRunner(port);
}
