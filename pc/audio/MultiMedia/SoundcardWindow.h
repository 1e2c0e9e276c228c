#pragma once

#include "SoundcardDialog.h"
#include "src/loft/TCtrlers.h"
#include "src/loft/TLogicDlg.h"

// The "Soundcard Properties" dialog as a window: its logic
// drives these controls, and the controls' changes drive the logic.
class TSoundcardWindow : public TLogicDlg<TMultiMediaPrp> {
public:
    explicit TSoundcardWindow(IMultiMedia* port);

private:
    // The controllers as the logic drives them.
    class TControls : public ISoundcardControls {
    public:
        void FillList(int control, const std::vector<TStr>& items) override;
        void Select(int control, int index) override;
        void SetSlider(int control, int lowest, int highest, int step, int position) override;
        void Enable(int control, bool on) override;
        void SetText(int control, const TStr& text) override;

        ICtrlerMenu* Menu(int control) const { return control == SoundcardControl::kInPorts ? inPorts : outPorts; }
        ICtrlerSlider* Slider(int control) const
        {
            return control == SoundcardControl::kRecordAhead ? recordAhead : playAhead;
        }
        ICtrlerEdit* Text(int control) const
        {
            return control == SoundcardControl::kRecordText ? recordText : playText;
        }

        ICtrlerMenu* inPorts;
        ICtrlerMenu* outPorts;
        ICtrlerSlider* recordAhead;
        ICtrlerSlider* playAhead;
        ICtrlerEdit* recordText;
        ICtrlerEdit* playText;
    };

    void InPortChanged();
    void OutPortChanged();
    void RecordAheadChanged();
    void PlayAheadChanged();

    TControls controls_;
};

// Runs the dialog modally for the port: the runner the host installs.
void RunSoundcardWindow(IMultiMedia* port);
