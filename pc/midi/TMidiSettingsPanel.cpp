/*
 * Reads the driver's Through flag, four filter states and the available and open port names once,
 * at construction, into lists the dialog shows and edits. Insert and Delete open or close ports in
 * the driver straight away, and change the installed list only for ports whose open or close the
 * driver confirmed. ChooseChannel writes a manual's channel at once. Ok compares the boxes against
 * the states read at construction and writes back only those that differ.
 */
#include "TMidiSettingsPanel.h"

#include "IMultiMediaMidi.h"
#include "src/base/MessageBox.h"

#include <algorithm>

namespace {

TMessage InUseMessage("Not Available, already in use by an other Application !");

}  // namespace

TMidiSettingsPanel::TMidiSettingsPanel(IMultiMediaMidi& driver) : driver_(driver)
{
    // Each box is stored as 0 or 1, so BoxTicked answers 0 or 1 whatever nonzero value the driver
    // reported.
    initial_[kThrough] = driver.GetThrough() != 0;
    initial_[kInputControl] = driver.GetInputFilter(3) != 0;
    initial_[kInputProgram] = driver.GetInputFilter(4) != 0;
    initial_[kOutputControl] = driver.GetOutputFilter(3) != 0;
    initial_[kOutputProgram] = driver.GetOutputFilter(4) != 0;
    for (int i = 0; i < driver.GetInDeviceCount(); ++i)
        availableIn_.push_back(driver.GetInDeviceName(i));
    for (int i = 0; i < driver.GetOpenInDeviceCount(); ++i)
        installedIn_.push_back(driver.GetOpenInDeviceName(i));
    for (int i = 0; i < driver.GetOutDeviceCount(); ++i)
        availableOut_.push_back(driver.GetOutDeviceName(i));
    for (int i = 0; i < driver.GetOpenOutDeviceCount(); ++i)
        installedOut_.push_back(driver.GetOpenOutDeviceName(i));
}

std::vector<TStr> TMidiSettingsPanel::ChannelTexts()
{
    std::vector<TStr> texts;
    for (int channel = 1; channel <= 16; ++channel)
        texts.push_back(TStr::Format("%d", channel));
    return texts;
}

int TMidiSettingsPanel::ChannelEntry(Manual manual) const
{
    int channel = manual == kUpper ? driver_.GetUpperChannel()
        : manual == kLower         ? driver_.GetLowerChannel()
                                   : driver_.GetPedalChannel();
    // Entry i of ChannelTexts shows i + 1, so channel 9 shows "10"; a channel of 16 or -1 shows no
    // selection.
    return channel >= 0 && channel <= 15 ? channel : -1;
}

void TMidiSettingsPanel::Insert(bool inputs, const std::vector<int>& selected)
{
    const std::vector<TStr>& available = inputs ? availableIn_ : availableOut_;
    std::vector<TStr>& installed = inputs ? installedIn_ : installedOut_;
    for (int entry : selected) {
        // An index outside the available list is skipped, not treated as an error.
        if (entry < 0 || entry >= int(available.size()))
            continue;
        // The name is looked up again by the driver, so the port opened is the first device of
        // that name.
        TStr name = available[std::size_t(entry)];
        int answer = inputs ? driver_.OpenInDevice(driver_.GetInDeviceId(name))
                            : driver_.OpenOutDevice(driver_.GetOutDeviceId(name));
        // Only a successful open (0) joins the installed list; answer 1 shows the in-use message
        // with the port name as caption, and any other answer leaves the list unchanged.
        if (answer == 0) {
            installed.push_back(name);
        } else if (answer == 1) {
            TMessage caption(name);
            ShowMessageWithCaption(InUseMessage, caption, 0);
        }
    }
}

void TMidiSettingsPanel::Delete(bool inputs, const std::vector<int>& selected)
{
    std::vector<TStr>& installed = inputs ? installedIn_ : installedOut_;
    std::vector<int> entries = selected;
    // From the last entry back, so each index still names its entry.
    std::sort(entries.rbegin(), entries.rend());
    // Removing repeated indices keeps one entry from being closed twice; with {2, 2}, the second
    // pass would erase the entry that moved into slot 2.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    for (int entry : entries) {
        if (entry < 0 || entry >= int(installed.size()))
            continue;
        // Copied before the erase below, which would otherwise leave the reference dangling.
        TStr name = installed[std::size_t(entry)];
        int answer = inputs ? driver_.CloseInDevice(driver_.GetInDeviceId(name))
                            : driver_.CloseOutDevice(driver_.GetOutDeviceId(name));
        // A port whose close failed is still open, and would be saved: its
        // entry stays.
        if (answer == 0 || answer == -1)
            installed.erase(installed.begin() + entry);
    }
}

void TMidiSettingsPanel::InsertInputs(const std::vector<int>& selected)
{
    Insert(true, selected);
}

void TMidiSettingsPanel::DeleteInputs(const std::vector<int>& selected)
{
    Delete(true, selected);
}

void TMidiSettingsPanel::InsertOutputs(const std::vector<int>& selected)
{
    Insert(false, selected);
}

void TMidiSettingsPanel::DeleteOutputs(const std::vector<int>& selected)
{
    Delete(false, selected);
}

void TMidiSettingsPanel::ChooseChannel(Manual manual, int entry)
{
    // The entry goes to the driver unchanged, so entry 0 ("1") is channel 0.
    if (manual == kUpper)
        driver_.SetUpperChannel(entry);
    else if (manual == kLower)
        driver_.SetLowerChannel(entry);
    else
        driver_.SetPedalChannel(entry);
}

void TMidiSettingsPanel::Ok(const int (&ticked)[kBoxes])
{
    // Compares truth values, so a box reported as 2 and read as 1 counts as unchanged; a box left
    // as it was sends nothing to the driver.
    auto changed = [&](Box box) { return (ticked[box] != 0) != (initial_[box] != 0); };
    if (changed(kThrough))
        driver_.SetThrough(ticked[kThrough] != 0);
    if (changed(kInputControl))
        driver_.SetInputFilter(3, ticked[kInputControl]);
    if (changed(kInputProgram))
        driver_.SetInputFilter(4, ticked[kInputProgram]);
    if (changed(kOutputControl))
        driver_.SetOutputFilter(3, ticked[kOutputControl]);
    if (changed(kOutputProgram))
        driver_.SetOutputFilter(4, ticked[kOutputProgram]);
}
