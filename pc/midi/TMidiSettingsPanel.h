#pragma once

#include "src/base/TStr.h"

#include <vector>

class IMultiMediaMidi;

// The work of the "MIDI Settings" dialog, apart from its window: the dialog
// layer shows these lists, combo boxes and check boxes, and calls these
// operations from its controls. Ports and channels change at once and stay
// changed when the dialog is cancelled; Through and the four filter boxes
// change only on OK.
class TMidiSettingsPanel {
public:
    // The five check boxes, in the order OK applies them.
    enum Box { kThrough, kInputControl, kInputProgram, kOutputControl, kOutputProgram, kBoxes };
    enum Manual { kUpper, kLower, kPedal };

    explicit TMidiSettingsPanel(IMultiMediaMidi& driver);

    const std::vector<TStr>& AvailableInputs() const { return availableIn_; }
    const std::vector<TStr>& InstalledInputs() const { return installedIn_; }
    const std::vector<TStr>& AvailableOutputs() const { return availableOut_; }
    const std::vector<TStr>& InstalledOutputs() const { return installedOut_; }
    // "1" to "16", the same in each of the three combo boxes.
    static std::vector<TStr> ChannelTexts();
    // The entry shown for a manual; -1 (no selection) for a channel outside
    // 0 to 15.
    int ChannelEntry(Manual manual) const;
    int BoxTicked(Box box) const { return initial_[box]; }

    // The selected entries of the available list (Insert) or the installed
    // list (Delete).
    void InsertInputs(const std::vector<int>& selected);
    void DeleteInputs(const std::vector<int>& selected);
    void InsertOutputs(const std::vector<int>& selected);
    void DeleteOutputs(const std::vector<int>& selected);
    void ChooseChannel(Manual manual, int entry);
    // The boxes' states when OK was pressed; only changed ones are applied.
    void Ok(const int (&ticked)[kBoxes]);

private:
    void Insert(bool inputs, const std::vector<int>& selected);
    void Delete(bool inputs, const std::vector<int>& selected);

    IMultiMediaMidi& driver_;
    std::vector<TStr> availableIn_, installedIn_, availableOut_, installedOut_;
    int initial_[kBoxes];
};
