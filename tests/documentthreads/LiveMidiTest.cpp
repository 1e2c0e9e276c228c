#include "QuietDocument.h"
#include "TEnsembleMidi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The machine's driver hears notes from the moment it is made, while the
// document is still being built: they reach the plug-in only from the
// host's Resume after start-up to the Suspend of the shutdown.
TEST(DocumentThreads, LiveInputReachesOnlyTheFinishedDocument)
{
    msgbox::Use(msgbox::Backend::Record);
    setenv("Q9_MIDI_BACKEND", "none", 1);
    TDocumentRig rig;
    KEnsembleParts parts = rig.Parts();
    std::atomic<bool> playing {true};
    std::thread player;
    parts.makeMidiDriver = [&](KEnsemble* document) -> IEnsembleMidi* {
        TEnsembleMidi* midi = TEnsembleMidi::Create(*document);
        // As the driver's own thread does once its ports are open.
        player = std::thread([&playing, midi] {
            while (playing.load()) {
                midi->DispatchMidi(1, 0, 60, 100);
                std::this_thread::yield();
            }
        });
        return midi;
    };
    {
        KEnsemble document(&rig.host, std::move(parts));
        rig.plugIn->quiet = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        rig.plugIn->FlushEvents();
        EXPECT_EQ(rig.plugIn->flushed, 0);

        document.ResumeMidi();
        for (int waited = 0; waited < 1000 && rig.plugIn->flushed == 0; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            rig.plugIn->FlushEvents();
        }
        EXPECT_GT(rig.plugIn->flushed, 0);

        document.GetMidiDriver()->Suspend();
        // What was received before the suspend may fill more than a block:
        // it comes out in the next blocks, until a block brings nothing.
        for (int before = -1; before != rig.plugIn->flushed;) {
            before = rig.plugIn->flushed;
            rig.plugIn->FlushEvents();
        }
        const int heard = rig.plugIn->flushed;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        rig.plugIn->FlushEvents();
        EXPECT_EQ(rig.plugIn->flushed, heard);
        playing.store(false);
        player.join();
    }
    unsetenv("Q9_MIDI_BACKEND");
    msgbox::Use(msgbox::Backend::Environment);
}

// A MIDI clock keeps coming while the user switches the audio port: each
// timing clock reads the sample position of the port of the moment, never
// of one being destroyed.
TEST(DocumentThreads, AMidiClockDuringPortSwitches)
{
    QuietDocument quiet;
    KEnsemble& document = *quiet.document;
    std::atomic<bool> playing {true};
    std::thread clock([&] {
        while (playing.load())
            document.DispatchMidi(7, 8, 0, 0);
    });
    for (int i = 0; i < 50; ++i)
        document.SwitchAudioPort(kSilentPort);
    playing.store(false);
    clock.join();
    EXPECT_NE(document.GetAudioPort(), nullptr);
}

}  // namespace
