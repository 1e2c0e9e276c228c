// Three threads fill the queue while the audio context plays blocks: every
// event arrives once, and within each block the frames rise.
#include "HostRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kEventsPerProducer = 6000;
// Less than a bank holds from the three producers together, so that no
// event is overwritten for want of a block.
constexpr int kBurst = 100;
constexpr int kBlock = 224;

TEST(QueueThreads, EveryEventArrivesOnceWithRisingFramesPerBlock)
{
    TraceSetup setup;
    setup.countOnly = true;
    TracedHost host(setup);
    IVSTPlug& plug = *host.plug;
    plug.SetSampleRate(44100.0f);
    plug.Resume();

    std::atomic<long> blocks {0};
    std::atomic<int> producing {3};
    auto producer = [&](int manual, bool setsFrames) {
        for (int sent = 0; sent < kEventsPerProducer;) {
            const long seen = blocks.load();
            for (int i = 0; i < kBurst; ++i, ++sent) {
                if (setsFrames)
                    plug.SetEventFrame(i * 2);
                plug.QueueMidiEvent(1, manual, sent & 0x7F, 100);
            }
            // Wait for the next block before the next burst.
            while (blocks.load() == seen)
                std::this_thread::yield();
        }
        --producing;
    };
    std::thread audio([&] {
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[] = {left.data(), right.data()};
        while (producing.load() > 0) {
            plug.FlushEvents();
            plug.Process(outputs, outputs, kBlock);
            plug.EndBlock();
            ++blocks;
        }
        plug.FlushEvents();
    });
    std::thread midi(producer, 0, false), gui(producer, 1, false), player(producer, 2, true);
    midi.join();
    gui.join();
    player.join();
    audio.join();

    const TraceCounts counts = host.trace.counts();
    EXPECT_EQ(counts.events, 3L * kEventsPerProducer);
    EXPECT_EQ(counts.frameFaults, 0);
    EXPECT_GT(counts.blocks, 3L * kEventsPerProducer / kBurst / 3);
    EXPECT_EQ(counts.processedFrames, (counts.blocks - 1) * kBlock);
}

}  // namespace
