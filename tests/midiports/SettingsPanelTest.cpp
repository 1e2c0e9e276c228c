/*
 * Tests TMidiSettingsPanel against a fake backend with three inputs, two of them named keys:out,
 * and two outputs. Opening input 1 and closing output 1 are set to fail. Insert and delete calls
 * and channel choices act on the driver at once. Box states reach the filter word and Through only
 * through Ok, which changes only what the boxes changed.
 */
#include "FakeMidiBackend.h"
#include "MidiFixture.h"
#include "TMidiSettingsPanel.h"
#include "TMultiMediaMidi.h"

#include <memory>

namespace {

// Turns the panel's TStr lists into strings, so they compare against plain vectors.
std::vector<std::string> Texts(const std::vector<TStr>& list)
{
    std::vector<std::string> texts;
    for (const TStr& text : list)
        texts.push_back(text.Text());
    return texts;
}

class SettingsPanel : public MidiFixture {
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        auto backend = std::make_unique<FakeMidiBackend>(std::vector<std::string> {"keys:out", "pads:out", "keys:out"},
            std::vector<std::string> {"synth:in", "rec:in"});
        ports = backend.get();
        // Index 1 refuses to open as an input and to close as an output, which drives the panel's
        // error paths.
        ports->refuseOpenIn = {1};
        ports->refuseCloseOut = {1};
        midi = std::make_unique<TMultiMediaMidi>(&document, std::move(backend));
    }

    DispatchRecorder document;
    FakeMidiBackend* ports = nullptr;
    std::unique_ptr<TMultiMediaMidi> midi;
};

TEST_F(SettingsPanel, InsertAndDeleteActAtOnce)
{
    TMidiSettingsPanel panel(*midi);
    EXPECT_EQ(Texts(panel.AvailableInputs()), (std::vector<std::string> {"keys:out", "pads:out", "keys:out"}));
    EXPECT_TRUE(panel.InstalledInputs().empty());
    panel.InsertInputs({0});
    panel.InsertInputs({0});
    // Index 2 has the same name as index 0, so it counts as already installed and no second port
    // opens.
    panel.InsertInputs({2});
    EXPECT_EQ(Texts(panel.InstalledInputs()), (std::vector<std::string> {"keys:out"}))
        << "installed once; the second keys:out stands for the first";
    EXPECT_EQ(midi->GetOpenInDeviceCount(), 1);
    EXPECT_TRUE(msgbox::Recorded().empty());

    // The refused open shows one message box, captioned with the port name, and installs nothing.
    panel.InsertInputs({1});
    auto shown = msgbox::Recorded();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Not Available, already in use by an other Application !");
    EXPECT_EQ(shown[0].caption, "pads:out");
    EXPECT_EQ(panel.InstalledInputs().size(), 1u);

    panel.InsertOutputs({0});
    panel.InsertOutputs({1});
    // Closing rec:in fails, so it stays installed and is still the driver's open output 0.
    panel.DeleteOutputs({0, 1});
    EXPECT_EQ(Texts(panel.InstalledOutputs()), (std::vector<std::string> {"rec:in"}))
        << "a port whose close failed stays installed";
    EXPECT_STREQ(midi->GetOpenOutDeviceName(0).Text(), "rec:in");
    panel.DeleteInputs({0});
    EXPECT_TRUE(panel.InstalledInputs().empty());
    EXPECT_EQ(midi->GetOpenInDeviceCount(), 0);
}

TEST_F(SettingsPanel, ChannelsChangeAtOnceAndBoxesOnlyOnOk)
{
    // Channel 20 has no entry among the sixteen channel texts, so ChannelEntry answers -1 for the
    // pedal.
    midi->SetPedalChannel(20);
    {
        TMidiSettingsPanel panel(*midi);
        EXPECT_EQ(TMidiSettingsPanel::ChannelTexts().front(), TStr("1"));
        EXPECT_EQ(TMidiSettingsPanel::ChannelTexts().back(), TStr("16"));
        EXPECT_EQ(panel.ChannelEntry(TMidiSettingsPanel::kUpper), 0);
        EXPECT_EQ(panel.ChannelEntry(TMidiSettingsPanel::kPedal), -1) << "a session's channel 20 shows no selection";
        panel.ChooseChannel(TMidiSettingsPanel::kUpper, 9);
        // Escape: no Ok.
    }
    // Leaving the scope without Ok keeps the chosen channel but applies no box state.
    EXPECT_EQ(midi->GetUpperChannel(), 9);
    EXPECT_EQ(midi->GetInputFilter(3), 0);

    midi->SetFilterWord(0x40000);
    TMidiSettingsPanel panel(*midi);
    EXPECT_EQ(panel.BoxTicked(TMidiSettingsPanel::kOutputProgram), 1);
    // A session ticks Through while the dialog is open; OK leaves what the
    // user did not change.
    midi->SetThrough(1);
    // Ok on 0x40000 with these boxes gives 0x60002. Through, set to 1 after the panel opened, is
    // not reset.
    panel.Ok({0, 1, 0, 1, 1});
    EXPECT_EQ(midi->GetThrough(), 1);
    EXPECT_EQ(midi->GetFilterWord(), 0x60002u);
}

TEST_F(SettingsPanel, WithoutDevicesTheListsAreEmptyAndTheButtonsDoNothing)
{
    // A null backend gives a driver with no devices.
    TMultiMediaMidi empty(&document, nullptr);
    TMidiSettingsPanel panel(empty);
    panel.InsertInputs({0});
    panel.DeleteOutputs({0});
    EXPECT_TRUE(panel.AvailableInputs().empty());
    EXPECT_TRUE(panel.InstalledInputs().empty());
    EXPECT_TRUE(panel.AvailableOutputs().empty());
    EXPECT_TRUE(msgbox::Recorded().empty());
}

}  // namespace
