/*
 * Runs the settings panel's port and channel changes on the main thread in 200 rounds. Meanwhile,
 * one thread plays 2000 notes into an echoed input, and two more send on outputs 0 and 1 without
 * pause. Every played note must still reach the document exactly once.
 */
#include "FakeMidiBackend.h"
#include "MidiFixture.h"
#include "TMidiSettingsPanel.h"
#include "TMultiMediaMidi.h"

#include <atomic>
#include <memory>
#include <thread>

namespace {

class PortsWhileMidiPlays : public MidiFixture { };

// The dialog opens and closes ports and switches settings while input is
// echoed and the audio thread sends: no snapshot is freed under a reader.
TEST_F(PortsWhileMidiPlays, DialogChangesDuringTraffic)
{
    DispatchRecorder document;
    auto backend = std::make_unique<FakeMidiBackend>(
        std::vector<std::string> {"keys:out"}, std::vector<std::string> {"a:in", "b:in", "c:in"});
    FakeMidiBackend* ports = backend.get();
    TMultiMediaMidi midi(&document, std::move(backend));
    // Input 0 is open and Through is on, so each played note is also echoed to whatever outputs
    // the panel has installed at that moment.
    midi.OpenInDevice(0);
    midi.SetThrough(1);
    std::atomic<bool> done {false};
    std::thread player([&] {
        for (int i = 0; i < 2000; ++i)
            ports->Play(0, {0x90, std::uint8_t(i & 0x7F), 0x40});
    });
    std::thread audio([&] {
        while (!done.load())
            midi.Send(0, 0x7F07B0);
    });
    std::thread keyboard([&] {
        while (!done.load())
            midi.Send(1, 0x403C90);
    });
    for (int round = 0; round < 200; ++round) {
        TMidiSettingsPanel panel(midi);
        panel.InsertOutputs({round % 3});
        panel.ChooseChannel(TMidiSettingsPanel::kUpper, round % 16);
        int boxes[TMidiSettingsPanel::kBoxes] = {1, round & 1, 0, round & 1, 0};
        panel.Ok(boxes);
        panel.DeleteOutputs({0});
    }
    player.join();
    // The senders keep running until all 2000 notes have been dispatched, so their sends overlap
    // the echoes until the last note arrives.
    ASSERT_TRUE(document.WaitCalls(2000));
    done.store(true);
    audio.join();
    keyboard.join();
    midi.CloseAll();
    EXPECT_EQ(document.Calls().size(), 2000u);
}

}  // namespace
