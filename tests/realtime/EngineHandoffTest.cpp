#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "Q9AudioData.h"
#include "SineTonewheelSet.h"
#include "SoundAnalysis.h"

namespace {

// While the audio thread renders block after block, another thread presses
// and releases keys, clears them all and installs new sets. The audio thread
// must always render whole, finite sound, and the sets replaced on the way
// must be freed without the audio thread reading them afterwards.
TEST(EngineHandoff, KeysMixAndSetsChangeWhileBlocksRun)
{
    Q9AudioData engine(nullptr);
    ASSERT_TRUE(engine.installTonewheelSet(makeSineTonewheelSet()));
    ASSERT_TRUE(engine.setHostRate(48000.0f));
    engine.resetForSuspend();
    for (float& g : engine.upperDrawbarGain)
        g = 1.0f;
    for (float& g : engine.lowerDrawbarGain)
        g = 1.0f;
    for (float& g : engine.pedalDrawbarGain)
        g = 1.0f;
    engine.output.gainNow = 1e-4f;
    engine.output.gainStep = 0.0f;

    std::atomic<bool> stop {false};
    std::atomic<bool> finite {true};
    std::atomic<int> blocks {0};
    std::thread audio([&] {
        std::vector<float> left(256), right(256);
        for (int block = 0; !stop.load(); ++block) {
            const int frames = 1 + block % 256;
            engine.beginBlock();
            engine.render(left.data(), right.data(), frames);
            engine.endBlock();
            if (!sound::allFinite(std::span<const float>(left.data(), std::size_t(frames))))
                finite = false;
            blocks.fetch_add(1);
        }
    });

    std::mt19937 random(9);
    int installs = 0;
    for (int round = 0; round < 20000; ++round) {
        const int manual = int(random() % 3), note = int(random() % 128);
        engine.setKeyVelocity(manual, note, int(random() % 2) * int(1 + random() % 127));
        if (round % 997 == 0)
            engine.allNotesOff();
        if (round % 2500 == 0)
            installs += engine.installTonewheelSet(makeSineTonewheelSet());
    }
    // Let the audio thread see the last changes.
    for (const int seen = blocks.load(); blocks.load() < seen + 10;)
        std::this_thread::yield();
    stop = true;
    audio.join();
    engine.releaseRetiredSets();

    EXPECT_TRUE(finite.load());
    EXPECT_EQ(installs, 8);
}

}  // namespace
