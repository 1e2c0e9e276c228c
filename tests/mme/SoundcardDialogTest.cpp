/*
 * Tests the soundcard dialog logic against a recorder of its controls. TMultiMediaPrp is built on
 * a port made by the fixture and fills the recorder through ISoundcardControls. Its change
 * handlers apply each choice to the port at once. Accept keeps the choices, and destroying the
 * dialog without Accept puts back the earlier input, output and both delays.
 */
#include "SoundcardDialog.h"
#include "WavePortFixture.h"

#include <map>

namespace {

// The dialog's controls as a record of what they show.
struct Controls : ISoundcardControls {
    void FillList(int control, const std::vector<TStr>& items) override
    {
        // Each fill replaces the whole list and keeps only the item texts.
        lists[control].clear();
        for (const TStr& item : items)
            lists[control].push_back(item.Text());
    }
    void Select(int control, int index) override { selected[control] = index; }
    void SetSlider(int control, int lowest, int highest, int step, int position) override
    {
        // Stored as lowest, highest, step and position, the order the tests compare against.
        sliders[control] = {lowest, highest, step, position};
    }
    void Enable(int control, bool on) override { enabled[control] = on; }
    void SetText(int control, const TStr& text) override { texts[control] = text.Text(); }

    // Read with operator[], so a control never set reads back as empty, zero or false.
    std::map<int, std::vector<std::string>> lists;
    std::map<int, int> selected;
    std::map<int, std::vector<int>> sliders;
    std::map<int, bool> enabled;
    std::map<int, std::string> texts;
};

}  // namespace

class SoundcardDialog : public WavePortFixture {
protected:
    Controls controls;
};

TEST_F(SoundcardDialog, OpensWithThePortsDelaysAndSliderRanges)
{
    // The stored input delay of 402 is kept as the 400 maximum, and the output's 100 stays as it
    // is.
    WriteRegistryInt("MmeInDelay", 402);
    WriteRegistryInt("MmeOutDelay", 100);
    TMultiMedia& p = Make();
    {
        TMultiMediaPrp dialog(&p, controls);
        const std::vector<std::string> inputs = {"None", "MME: Card A", "MME: Card B"};
        EXPECT_EQ(controls.lists[SoundcardControl::kInPorts], inputs);
        // None, the two wave cards and the one ring device in the device's default lists.
        EXPECT_EQ(controls.lists[SoundcardControl::kOutPorts].size(), 4u);
        EXPECT_EQ(controls.selected[SoundcardControl::kInPorts], 0);
        EXPECT_EQ(controls.selected[SoundcardControl::kOutPorts], 1);
        // "None" as input leaves nothing for its slider to set.
        EXPECT_FALSE(controls.enabled[SoundcardControl::kRecordAhead]);
        EXPECT_TRUE(controls.enabled[SoundcardControl::kPlayAhead]);
        EXPECT_FALSE(controls.enabled[SoundcardControl::kRecordText]);
        EXPECT_FALSE(controls.enabled[SoundcardControl::kPlayText]);
        EXPECT_EQ(controls.sliders[SoundcardControl::kRecordAhead], (std::vector<int> {10, 400, 5, 400}));
        EXPECT_EQ(controls.sliders[SoundcardControl::kPlayAhead], (std::vector<int> {10, 400, 5, 100}));
        EXPECT_EQ(controls.texts[SoundcardControl::kRecordText], "400 ms");
        EXPECT_EQ(controls.texts[SoundcardControl::kPlayText], "100 ms");
        // Applied to the port at once, not only on Accept.
        dialog.RecordAheadChanged(10);
        EXPECT_EQ(controls.texts[SoundcardControl::kRecordText], "10 ms");
        EXPECT_EQ(p.GetRecordAhead(), 10);
        dialog.OutPortChanged(0);
        EXPECT_FALSE(controls.enabled[SoundcardControl::kPlayAhead]);
        // Without Accept, destroying the dialog would restore the earlier delay and output.
        dialog.Accept();
    }
    EXPECT_EQ(p.GetRecordAhead(), 10);
    EXPECT_EQ(p.GetOutPort(), 0);
}

// Cancel brings back all four in order: input, output, record-ahead,
// play-ahead; the input runs only while the dialog is open.
TEST_F(SoundcardDialog, CancelRestoresAllFour)
{
    TMultiMedia& p = Make();
    // Started so the dialog's choices reopen real device ports and the timer runs.
    p.Start();
    {
        TMultiMediaPrp dialog(&p, controls);
        dialog.InPortChanged(2);
        dialog.OutPortChanged(2);
        dialog.RecordAheadChanged(55);
        dialog.PlayAheadChanged(205);
        EXPECT_EQ(p.GetInPort(), 2);
        EXPECT_EQ(p.GetOutPort(), 2);
        EXPECT_EQ(p.GetRecordAhead(), 55);
        EXPECT_EQ(p.GetPlayAhead(), 205);
        EXPECT_EQ(controls.texts[SoundcardControl::kPlayText], "205 ms");
        EXPECT_TRUE(controls.enabled[SoundcardControl::kRecordAhead]);
        device.Advance(10);
        // Cleared so that only the calls made while the dialog is destroyed remain.
        device.calls.clear();
    }
    EXPECT_EQ(p.GetInPort(), 0);
    EXPECT_EQ(p.GetOutPort(), 1);
    EXPECT_EQ(p.GetRecordAhead(), 400);
    EXPECT_EQ(p.GetPlayAhead(), 400);
    // The input was opened back to "None" before the output went back.
    const auto output = std::find(device.calls.begin(), device.calls.end(), "OpenOutput 0");
    ASSERT_NE(output, device.calls.end());
    // Output index 1 is wave device 0 and input index 2 is device 1, so this checks that Card B's
    // input is not opened again after the output comes back.
    EXPECT_EQ(std::find(output, device.calls.end(), "OpenInput 1"), device.calls.end());
    EXPECT_TRUE(device.TimerRunning());
}

TEST_F(SoundcardDialog, AFailedChoiceShowsThePortFallenBackTo)
{
    TMultiMedia& p = Make();
    p.Start();
    // Device 1 is output index 2, so the choice below fails, the port falls back to index 1, and
    // the list shows that.
    device.failingOutputs = {1};
    TMultiMediaPrp dialog(&p, controls);
    dialog.OutPortChanged(2);
    EXPECT_EQ(controls.selected[SoundcardControl::kOutPorts], 1);
    EXPECT_TRUE(controls.enabled[SoundcardControl::kPlayAhead]);
    dialog.Accept();
}
