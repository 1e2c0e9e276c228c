#pragma once

#include "IMultiMedia.h"
#include "resources/DialogIds.h"

#include <vector>

// The controls of the "Soundcard Properties" dialog (by their
// SoundcardControl ids) as its logic drives them; the dialog framework
// implements them over the window's controls, tests over a record.
class ISoundcardControls {
public:
    virtual ~ISoundcardControls() = default;
    virtual void FillList(int control, const std::vector<TStr>& items) = 0;
    virtual void Select(int control, int index) = 0;
    virtual void SetSlider(int control, int lowest, int highest, int step, int position) = 0;
    virtual void Enable(int control, bool on) = 0;
    virtual void SetText(int control, const TStr& text) = 0;
};

// The dialog's logic: it works on the running port, so every change is
// heard at once; unless it ends with OK, closing brings back the input
// port, the output port, record-ahead and play-ahead that were current when
// it opened, in that order. The input runs while it is open.
class TMultiMediaPrp {
public:
    static constexpr int kLowest = 10;
    static constexpr int kHighest = 400;
    static constexpr int kStep = 5;

    TMultiMediaPrp(IMultiMedia* port, ISoundcardControls& controls);
    ~TMultiMediaPrp();
    TMultiMediaPrp(const TMultiMediaPrp&) = delete;
    TMultiMediaPrp& operator=(const TMultiMediaPrp&) = delete;

    void InPortChanged(int selection);
    void OutPortChanged(int selection);
    void RecordAheadChanged(int milliseconds);
    void PlayAheadChanged(int milliseconds);
    // The dialog ended with OK: the changes stay.
    void Accept() { accepted_ = true; }

private:
    IMultiMedia* port_;
    ISoundcardControls& controls_;
    int inPort_;
    int outPort_;
    int recordAhead_;
    int playAhead_;
    bool accepted_ = false;
};

// The milliseconds as the dialog's read-only fields show them.
TStr MillisecondsText(int milliseconds);

// Runs the dialog modally for the port; the dialog layer installs it. Without
// one nothing is shown.
using SoundcardDialogRunner = void (*)(IMultiMedia* port);
void SetSoundcardDialogRunner(SoundcardDialogRunner runner);
void RunSoundcardDialog(IMultiMedia* port);
