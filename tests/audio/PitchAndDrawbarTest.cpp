/*
 * Checks pitch and drawbars through EngineRig with the sine set. A key sounds within a cent of its
 * wheel at every accepted host rate. Each upper drawbar sounds only its own footage's partial. A
 * partial's level follows the set's drawbarSteps for the drawbar's position on each manual. The
 * lower and pedal manuals sound through their own drawbars. Each case builds a fresh rig, holds
 * one key and measures a window after the first 100 ms, so the key's onset stays out of the
 * measurement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineRig.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "SineTonewheelSet.h"
#include "SoundAnalysis.h"

namespace {

// The six rates setHostRate accepts.
constexpr float kHostRates[] = {22050.0f, 24000.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f};
using q9param::kEightFoot;

TEST(Pitch, SameKeySoundsTheSamePitchAtEveryHostRate)
{
    const int key = 69;
    const double expected = sineWheelFrequency(sineWheelOfKey(kEightFoot, key));
    for (float rate : kHostRates) {
        EngineRig rig(rate);
        rig.pull(0, kEightFoot, 1.0f);
        const std::vector<float> out = rig.render(framesOf(1.5, rate), {{0, 0, key, 100}});
        const std::span<const float> steady(out.begin() + framesOf(0.1, rate), out.end());
        const double pitch = sound::peakFrequency(steady, rate, 100.0, 2000.0);
        EXPECT_NEAR(sound::cents(pitch, expected), 0.0, 1.0) << "host rate " << rate;
    }
}

TEST(Drawbars, EachDrawbarAddsItsFootagesPartial)
{
    const float rate = 48000.0f;
    const int key = 60;
    // Only one drawbar is pulled per iteration, so any other partial found counts as leakage.
    for (int pulled = 0; pulled < TonewheelSet::kManualDrawbars; ++pulled) {
        EngineRig rig(rate);
        rig.pull(0, pulled, 1.0f);
        const std::vector<float> out = rig.render(framesOf(0.5, rate), {{0, 0, key, 100}});
        const std::span<const float> steady(out.begin() + framesOf(0.1, rate), out.end());
        const double own = sound::toneAmplitude(steady, sineWheelFrequency(sineWheelOfKey(pulled, key)), rate);
        EXPECT_GT(own, kAudible) << "drawbar " << pulled;
        for (int other = 0; other < TonewheelSet::kManualDrawbars; ++other) {
            // Drawbars whose wheel for this key is the pulled one's give the same tone, so they
            // cannot be measured apart.
            if (sineWheelOfKey(other, key) == sineWheelOfKey(pulled, key))
                continue;
            const double leak = sound::toneAmplitude(steady, sineWheelFrequency(sineWheelOfKey(other, key)), rate);
            // Leakage must stay below 1% of the pulled partial, that is 40 dB down.
            EXPECT_LT(leak, own * 0.01) << "drawbar " << pulled << " sounds the partial of " << other;
        }
    }
}

// A drawbar's position sets its partial's level by the set's step for that
// position, on every manual.
TEST(Drawbars, APartialsLevelFollowsTheStepOfItsDrawbarsPosition)
{
    const float rate = 48000.0f;
    // A separate sine set, used only to read drawbarSteps.
    const std::unique_ptr<TonewheelSet> set = makeSineTonewheelSet();
    for (int manual = 0; manual < 3; ++manual) {
        double full = 0.0;
        // Position 8 must come first, since it sets `full` for the positions after it.
        for (int position : {8, 6, 3, 1}) {
            EngineRig rig(rate);
            // The value is converted with the upper manual's 8' scale for every manual. pull then
            // applies it to that manual's own drawbar.
            rig.pull(manual, kEightFoot, q9ParameterValue(q9param::kUpperDrawbars + kEightFoot, float(position)));
            const std::vector<float> out = rig.render(framesOf(0.4, rate), {{0, manual, 48, 100}});
            const std::span<const float> steady(out.begin() + framesOf(0.1, rate), out.end());
            const double level = sound::toneAmplitude(steady, sineWheelFrequency(sineWheelOfKey(kEightFoot, 48)), rate);
            if (position == 8)
                full = level;
            // For example, position 6 expects full × drawbarSteps[6] / drawbarSteps[8], within 2%
            // of full.
            const double expected = full * set->drawbarSteps[position] / set->drawbarSteps[8];
            EXPECT_NEAR(level, expected, 0.02 * full) << "manual " << manual << " position " << position;
        }
    }
}

TEST(Drawbars, PedalAndLowerManualSoundThroughTheirOwnDrawbars)
{
    const float rate = 44100.0f;
    struct Case {
        int manual;
        int drawbar;
    };
    for (const Case c : {Case {1, 3}, Case {2, 0}, Case {2, 5}}) {
        EngineRig rig(rate);
        rig.pull(c.manual, c.drawbar, 1.0f);
        const std::vector<float> out = rig.render(framesOf(0.5, rate), {{0, c.manual, 48, 100}});
        const std::span<const float> steady(out.begin() + framesOf(0.1, rate), out.end());
        const double expected = sineWheelFrequency(sineWheelOfKey(c.drawbar, 48));
        // The peak is searched from 20 to 8000 Hz and must lie within a cent of the drawbar's
        // wheel for key 48.
        EXPECT_NEAR(sound::cents(sound::peakFrequency(steady, rate, 20.0, 8000.0), expected), 0.0, 1.0)
            << "manual " << c.manual << " drawbar " << c.drawbar;
    }
}

}  // namespace
