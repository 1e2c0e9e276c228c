#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EffectsRig.h"
#include "ModulationAnalysis.h"
#include "Q9ParameterTable.h"
#include "SoundAnalysis.h"

namespace {

constexpr int kKey = 71;  // 500 Hz: 96 samples a period at 48 kHz
constexpr std::size_t kPeriod = 96;
constexpr double kFade = 0.020;

// "Rot  On": fade out, switch at silence, fade back in.
void switchRotary(EffectsRig& rig, bool on)
{
    rig.set(q9param::kRotorOn, on ? 1.0f : 0.0f);
}

TEST(RotarySwitch, FadesOutSwitchesAtSilenceAndFadesBackIn)
{
    for (bool on : {true, false}) {
        EffectsRig rig;
        rig.hold(kKey);
        rig.setRotary(0.5f, 0.5f, 0.5f, 0.0f, !on);
        rig.spinAt(0.0f, 0.0f);  // steady levels on both sides of the switch
        const Stereo before = rig.render(0.2);
        switchRotary(rig, on);
        const Stereo after = rig.render(0.1);
        EXPECT_EQ(rig.engine->rotor.on, on ? 1 : 0);

        const double from = sound::rms(std::span(before.left).last(4800));
        const double to = sound::rms(std::span(after.left).last(2400));
        const double top = std::max(from, to);
        const std::vector<double> level = sound::envelope(after.left, kPeriod);
        // A speaker switched in starts from silent delay lines and filters, so
        // its fade in may lag the ramp for a few milliseconds, never lead it.
        for (std::size_t i = 0; i < 30; ++i) {
            const double t = (double(i) + 0.5) * double(kPeriod) / rig.rate;
            const double expected = t < kFade ? from * (1.0 - t / kFade) : t < 2 * kFade ? to * (t / kFade - 1.0) : to;
            const bool settling = on && t > kFade && t < 2 * kFade + 0.005;
            if (settling)
                EXPECT_LT(level[i], expected + 0.08 * top) << "on at " << t * 1000 << " ms";
            else
                EXPECT_NEAR(level[i], expected, 0.08 * top) << (on ? "on" : "off") << " at " << t * 1000 << " ms";
        }
        const double steady = std::max(sound::largestJump(std::span(before.left).last(4800)).size,
            sound::largestJump(std::span(after.left).last(2400)).size);
        EXPECT_LT(sound::largestJump(after.left).size, 1.1 * steady) << (on ? "on" : "off");
    }
}

TEST(RotarySwitch, ChannelsDifferWithTheRotaryOnAndAreIdenticalWithItOff)
{
    for (bool on : {true, false}) {
        EffectsRig rig;
        for (int key : {48, 60, 64, 67, 79})
            rig.hold(key, 2);
        rig.hold(72, 3);
        rig.setRotary(0.5f, 0.5f, 0.5f, 0.5f, on);
        const Stereo out = rig.render(1.0);
        std::vector<float> difference(out.left.size());
        for (std::size_t i = 0; i < difference.size(); ++i)
            difference[i] = out.left[i] - out.right[i];
        EXPECT_GT(sound::rms(out.left), 1e-3);
        if (on)
            EXPECT_GT(sound::rms(difference), 0.1 * sound::rms(out.left));
        else
            EXPECT_EQ(sound::rms(difference), 0.0);
    }
}

// The displays follow the second pick-ups' positions with a 0.3 Hz corner:
// a slow rotor swings them, a fast one leaves them near the middle; switched
// off they read 0.
TEST(RotarySwitch, DisplaysFollowSlowRotorsAndResetWhenSwitchedOff)
{
    struct Case {
        float speed;
        double least, most;  // bounds of the displays' swing
    };
    for (const Case c : {Case {0.5f, 0.1, 1.0}, Case {7.0f, 0.0, 0.04}}) {
        EffectsRig rig;
        rig.hold(kKey);
        rig.setRotary(0.5f, 0.5f, 0.5f, 0.5f);
        rig.spinAt(c.speed, c.speed);
        rig.render(3.0);
        modulation::Track horn, drum;
        for (int i = 0; i < 300; ++i) {
            rig.render(0.02);
            horn.value.push_back(rig.engine->displayHorn.load(std::memory_order_relaxed));
            drum.value.push_back(rig.engine->displayDrum.load(std::memory_order_relaxed));
        }
        for (const modulation::Track* t : {&horn, &drum}) {
            EXPECT_GT(modulation::deviation(*t), c.least) << "speed " << c.speed;
            EXPECT_LT(modulation::deviation(*t), c.most) << "speed " << c.speed;
            EXPECT_NEAR(modulation::mean(*t), 0.5, 0.25) << "speed " << c.speed;
        }
        switchRotary(rig, false);
        rig.render(0.05);
        EXPECT_EQ(rig.engine->displayHorn.load(std::memory_order_relaxed), 0.0f);
        EXPECT_EQ(rig.engine->displayDrum.load(std::memory_order_relaxed), 0.0f);
    }
}

}  // namespace
