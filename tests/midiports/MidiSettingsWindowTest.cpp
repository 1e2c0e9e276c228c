/*
 * Drives the MIDI settings dialog twice through a scripted fake, against a fake backend that
 * offers two inputs and one output. Each script runs inside RunMidiSettingsWindow, so its Look
 * step sees the controls while the dialog is still open. The first run ends with Escape and shows
 * that port and channel changes reach the driver at once, while the filter and Through boxes do
 * not. The second run ends with Ok and shows the boxes applied.
 */
#include "MidiSettingsWindow.h"
#include "DialogIds.h"
#include "FakeDialog.h"
#include "FakeMidiBackend.h"
#include "MidiFixture.h"
#include "TMultiMediaMidi.h"

#include <memory>

namespace {

class MidiSettingsWindow : public MidiFixture {
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        auto backend = std::make_unique<FakeMidiBackend>(
            std::vector<std::string> {"keys:out", "pads:out"}, std::vector<std::string> {"synth:in"});
        midi = std::make_unique<TMultiMediaMidi>(&document, std::move(backend));
    }

    framework::FakeDialogs fake;
    DispatchRecorder document;
    // Declared after document, so it is destroyed first, while the document it was handed still
    // exists.
    std::unique_ptr<TMultiMediaMidi> midi;
};

TEST_F(MidiSettingsWindow, PortsAndChannelsApplyAtOnceBoxesOnlyOnOk)
{
    // Kept so the test can show that Escape leaves Through as it was and that Ok flips it,
    // whatever its starting value.
    const int through = midi->GetThrough();
    std::vector<std::string> installed;
    fake.Script({framework::Select(MidiSettingsControl::kAvailableInputs, 1),
        framework::Click(MidiSettingsControl::kInsertInputs), framework::Select(MidiSettingsControl::kUpperChannel, 9),
        framework::Click(MidiSettingsControl::kInputControl), framework::Look([&](const framework::FakeState& s) {
            installed = s.At(MidiSettingsControl::kInstalledInputs).items;
        }),
        framework::Escape()});
    RunMidiSettingsWindow(*midi);
    EXPECT_EQ(fake.Shown().templateId, DialogId::kMidiSettings);
    EXPECT_EQ(installed, (std::vector<std::string> {"pads:out"}));
    EXPECT_EQ(midi->GetOpenInDeviceCount(), 1);
    EXPECT_EQ(midi->GetUpperChannel(), 9);
    EXPECT_EQ(midi->GetInputFilter(3), 0) << "Escape keeps the filters";
    EXPECT_EQ(midi->GetThrough(), through);

    fake.Script({framework::Select(MidiSettingsControl::kInstalledInputs, 0),
        framework::Click(MidiSettingsControl::kDeleteInputs), framework::Click(MidiSettingsControl::kInputControl),
        framework::Click(MidiSettingsControl::kThrough), framework::Ok()});
    RunMidiSettingsWindow(*midi);
    EXPECT_TRUE(fake.Shown().At(MidiSettingsControl::kInstalledInputs).items.empty());
    EXPECT_EQ(midi->GetOpenInDeviceCount(), 0);
    EXPECT_NE(midi->GetInputFilter(3), 0);
    // Compares truth values, so the check holds whether Through started on or off.
    EXPECT_NE(midi->GetThrough() != 0, through != 0);
}

}  // namespace
