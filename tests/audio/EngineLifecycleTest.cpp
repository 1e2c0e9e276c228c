/*
 * Checks the engine across suspend, reset, host rate changes and set changes. It covers silence
 * after a suspend with no set installed, a reset ending a gain ramp that cannot move, keys keeping
 * their pitch when the rate or set changes under them, and refusal of broken sets while the
 * installed set keeps sounding. Most cases go through EngineRig. The first two drive a bare
 * Q9AudioData directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineRig.h"
#include "SineTonewheelSet.h"
#include "SoundAnalysis.h"

namespace {

TEST(EngineLifecycle, SilentAfterSuspendEvenBeforeAnySetIsLoaded)
{
    // Built directly, not through EngineRig, so no tonewheel set is ever installed.
    Q9AudioData e(nullptr);
    ASSERT_TRUE(e.setHostRate(44100.0f));
    e.resetForSuspend();
    e.setKeyVelocity(0, 60, 100);
    for (float& g : e.upperDrawbarGain)
        g = 1.0f;
    // The buffers start at 1.0, so a render that left them untouched would fail the silence check
    // as surely as a sounding key would.
    std::vector<float> left(4096, 1.0f), right(4096, 1.0f);
    e.beginBlock();
    e.render(left.data(), right.data(), 4096);
    e.endBlock();
    EXPECT_LT(sound::rms(left), kSilence);
    EXPECT_LT(sound::rms(right), kSilence);
}

// A reset (a suspend, all sound off) ends the output gain's ramp at its
// target, also when the ramp's steps are too small to move the gain at all,
// as a tiny move of Express gives.
TEST(EngineLifecycle, AResetEndsAGainRampTooFineToMove)
{
    Q9AudioData e(nullptr);
    ASSERT_TRUE(e.setHostRate(44100.0f));
    e.output.gainNow = 0.05f;
    // The target is one float step above 0.05, so the step is a 480th of that gap. Adding it to
    // gainNow rounds back to gainNow, as asserted next, and stepping alone could never reach the
    // target.
    e.output.gainTarget = std::nextafter(0.05f, 1.0f);
    e.output.gainStep = (e.output.gainTarget - e.output.gainNow) / 480.0f;
    ASSERT_EQ(e.output.gainNow + e.output.gainStep, e.output.gainNow);
    e.resetForSuspend();
    EXPECT_EQ(e.output.gainNow, e.output.gainTarget);
    EXPECT_EQ(e.output.gainStep, 0.0f);
}

// Changing the host rate or the set while keys sound restarts the counters
// on the new tables: the keys keep sounding at the new tables' pitch.
TEST(EngineLifecycle, KeysKeepTheirPitchAcrossRateAndSetChanges)
{
    // Each change runs while key 69 is held. The rate changes also update rig.rate, so framesOf
    // and peakFrequency below use the new rate.
    const std::function<void(EngineRig&)> changes[] = {
        [](EngineRig& rig) { rig.engine->setHostRate(rig.rate = 48000.0f); },
        [](EngineRig& rig) { rig.engine->setHostRate(rig.rate = 22050.0f); },
        [](EngineRig& rig) { ASSERT_TRUE(rig.engine->installTonewheelSet(makeSineTonewheelSet())); },
    };
    // Drawbar 2 is the only one pulled below, so its wheel for key 69 is the expected partial.
    const double expected = sineWheelFrequency(sineWheelOfKey(2, 69));
    for (const auto& change : changes) {
        // Every case starts fresh at 96 kHz with 4000 frames of the key already sounding.
        EngineRig rig(96000.0f);
        rig.pull(0, 2, 1.0f);
        rig.render(4000, {{0, 0, 69, 100}});
        change(rig);
        const std::vector<float> out = rig.render(framesOf(1.0, rig.rate));
        ASSERT_TRUE(sound::allFinite(out));
        // The first 50 ms after the change are left out of the pitch measurement.
        const std::span<const float> steady(out.begin() + framesOf(0.05, rig.rate), out.end());
        EXPECT_NEAR(sound::cents(sound::peakFrequency(steady, rig.rate, 100, 2000), expected), 0.0, 1.0);
    }
}

TEST(EngineLifecycle, RefusesAnUnplayableSetAndKeepsPlaying)
{
    // Each lambda alters one field of a playable sine set. Every alteration must make isPlayable
    // and installTonewheelSet refuse it.
    const std::function<void(TonewheelSet&)> breakages[] = {
        [](TonewheelSet& s) { s.manualKeyWheel[3][60] = 91; },
        [](TonewheelSet& s) { s.pedalKeyWheel[0][10] = -1; },
        [](TonewheelSet& s) { s.wheelCounter[5] = 12; },
        [](TonewheelSet& s) { s.counterReload22k[2] = -8; },
        [](TonewheelSet& s) { s.counterReload24k[11] += 1000000; },
        [](TonewheelSet& s) { s.wavePtr22k[90] = s.sampleCount; },
        [](TonewheelSet& s) { s.wavePtr24k[0] = -1; },
        [](TonewheelSet& s) { s.sampleCount = TonewheelSet::kSampleAreaFloats + 1; },
        [](TonewheelSet& s) { s.sampleCount = 10; },
        [](TonewheelSet& s) { s.manualKeyLevel[0][0] = std::nanf(""); },
        [](TonewheelSet& s) { s.sampleArea[100] = 1.0f / 0.0f; },
        [](TonewheelSet& s) { s.wheelLoad[7] = 0.0f; },
    };
    for (std::size_t i = 0; i < std::size(breakages); ++i) {
        EngineRig rig(44100.0f);
        rig.pull(0, 2, 1.0f);
        auto broken = makeSineTonewheelSet();
        breakages[i](*broken);
        EXPECT_FALSE(broken->isPlayable()) << "breakage " << i;
        EXPECT_FALSE(rig.engine->installTonewheelSet(std::move(broken))) << "breakage " << i;
        // The rig still holds the set its constructor installed, so the key must sound after the
        // refusal.
        const std::vector<float> out = rig.render(framesOf(0.5, 44100.0), {{0, 0, 69, 100}});
        EXPECT_GT(sound::rms(out), kAudible) << "breakage " << i;
    }
    // The unaltered set passes, so each refusal above comes from its breakage.
    EXPECT_TRUE(makeSineTonewheelSet()->isPlayable());
}

}  // namespace
