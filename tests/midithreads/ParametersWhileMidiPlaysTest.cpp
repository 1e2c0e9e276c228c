// A host's thread moves every parameter while the audio thread plays MIDI
// notes, controllers, program changes and tonewheel-set choices: the sound
// stays finite, every value stays in range, and the engine ends up with the
// last value of each parameter.
#include "OrganRig.h"
#include "Q9ParameterTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

namespace {

// Blocks the audio thread renders before it ends the control loop.
constexpr int kBlocks = 400;
constexpr int kBlockFrames = 256;

void queueSomeMidi(VstTestHost& host, std::mt19937& random, int block)
{
    std::uniform_int_distribution<int> note(24, 96), channel(0, 2), frame(0, kBlockFrames - 1), controller(0, 127),
        value(0, 127);
    for (int i = 0; i < 4; ++i) {
        host.noteOn(channel(random), note(random), value(random), frame(random));
        host.noteOff(channel(random), note(random), frame(random));
        // Random controllers stay below 100, so controller 100 and controllers 120 to 127 come
        // only from the scheduled calls below.
        host.controlChange(channel(random), controller(random) % 100, value(random), frame(random));
    }
    // Every 50 blocks, controller 100 alternates between 0 and 1.
    if (block % 50 == 0)
        host.controlChange(0, 100, (block / 50) % 2, frame(random));
    if (block % 30 == 0)
        host.programChange(channel(random), value(random), frame(random));
    // Every 70 blocks, one of controllers 120 to 127 is sent, picked by block % 8: block 70 sends
    // 126 and block 140 sends 124.
    if (block % 70 == 0)
        host.controlChange(channel(random), 120 + block % 8, 0, frame(random));
}

TEST(ParametersWhileMidiPlays, NothingTearsAndTheLastValuesWin)
{
    OrganRig rig;
    AEffect* effect = rig.host.effect();
    std::atomic<bool> playing {true};
    bool finite = true;

    std::thread audio([&] {
        std::mt19937 random(1);
        for (int block = 0; block < kBlocks; ++block) {
            queueSomeMidi(rig.host, random, block);
            // Render comes first, so it still runs after a non-finite block.
            finite = rig.host.render(kBlockFrames).allFinite() && finite;
        }
        playing = false;
    });

    std::mt19937 random(2);
    // Indices from -2 to 57 and values from -0.5 to 1.5, with NaN whenever i % 7 == 0, mix
    // out-of-range input with valid input.
    std::uniform_int_distribution<int> index(-2, 57);
    std::uniform_real_distribution<float> value(-0.5f, 1.5f);
    char text[64];
    while (playing) {
        const int i = index(random);
        effect->setParameter(effect, i, i % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : value(random));
        // Reads and display text run on this thread too, alongside the audio thread's use of the
        // parameters.
        effect->getParameter(effect, i);
        effect->dispatcher(effect, effGetParamDisplay, i, 0, text, 0.0f);
    }
    audio.join();
    EXPECT_TRUE(finite);

    // The last word: every drawbar out, from this thread.
    for (int i = 0; i < q9param::kRotorSpeed; ++i)
        effect->setParameter(effect, i, 1.0f);
    // Every reported value must lie within 0 to 1 after the out-of-range writes.
    for (int i = 0; i < Q9::kParameterCount; ++i) {
        const float v = effect->getParameter(effect, i);
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << i << " " << v;
    }
    rig.host.render(kBlockFrames);
    const Q9AudioData& engine = rig.engine();
    // Drawbar step 8 is the full setting, which every drawbar set to 1.0 must reach after one
    // render.
    const float full = engine.tonewheelSet().drawbarSteps[8];
    for (int bar = 0; bar < 9; ++bar) {
        EXPECT_EQ(engine.upperDrawbarGain[bar], full) << bar;
        EXPECT_EQ(engine.lowerDrawbarGain[bar], full) << bar;
    }
    EXPECT_LE(engine.transients.percussionHarmonic, 8);
}

}  // namespace
