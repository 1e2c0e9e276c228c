#include "QuietDocument.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A MIDI thread and the GUI thread feed the document while an audio thread
// swaps the queue block by block and the GUI thread suspends and resumes:
// every event reaches the plug-in exactly once.
TEST(DocumentThreads, MidiAndKeyboardWhileBlocksRun)
{
    QuietDocument quiet;
    KEnsemble& document = *quiet.document;
    TDocumentRig& rig = quiet.rig;
    constexpr int kNotes = 2000;
    std::atomic<bool> feeding {true};
    std::atomic<int> blocks {0};
    std::thread audio([&] {
        while (feeding) {
            rig.plugIn->FlushEvents();
            ++blocks;
            std::this_thread::yield();
        }
        rig.plugIn->FlushEvents();
    });
    // Each feeder waits for a block after every 100 events, as live input
    // never outruns the audio by a whole bank.
    auto pace = [&](int i) {
        if (i % 100 != 99)
            return;
        const int seen = blocks;
        while (blocks == seen)
            std::this_thread::yield();
    };
    std::thread midi([&] {
        for (int i = 0; i < kNotes; ++i) {
            document.DispatchMidi(1, 0, i & 0x7F, 100);
            pace(i);
        }
    });
    for (int i = 0; i < kNotes; ++i) {
        document.PlayNote(i & 0x7F, 0);
        pace(i);
        if (i % 100 == 0) {
            document.EnterSuspend();
            document.LeaveSuspend();
        }
    }
    midi.join();
    feeding = false;
    audio.join();
    EXPECT_EQ(rig.plugIn->flushed, 2 * kNotes);
}

}  // namespace
