#pragma once

#include "TMidiSettingsPanel.h"
#include "src/loft/TCtrlers.h"
#include "src/loft/TDlg.h"

// The "MIDI Settings" dialog as a window over its panel:
// ports and channels change at once, Through and the filters when it ends
// with OK.
class TMidiSettingsWindow : public TDlg {
public:
    explicit TMidiSettingsWindow(IMultiMediaMidi& driver);
    ~TMidiSettingsWindow() noexcept(false) override;

private:
    void InsertInputs();
    void DeleteInputs();
    void InsertOutputs();
    void DeleteOutputs();
    void UpperChanged();
    void LowerChanged();
    void PedalChanged();
    static std::vector<int> Selected(ICtrlerList* list);
    static void Fill(ICtrlerList* list, const std::vector<TStr>& items);

    TMidiSettingsPanel panel_;
    ICtrlerList* availableIn_;
    ICtrlerList* installedIn_;
    ICtrlerList* availableOut_;
    ICtrlerList* installedOut_;
    ICtrlerMenu* channels_[3];
    ICtrlerBoolean* boxes_[TMidiSettingsPanel::kBoxes];
};

// Runs the dialog modally for the driver: the runner the host installs.
void RunMidiSettingsWindow(IMultiMediaMidi& driver);
