#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <span>
#include <vector>

#include "EngineRig.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "SineTonewheelSet.h"
#include "SoundAnalysis.h"

namespace {

// The percussion decays exponentially with the time constant its decay
// setting gives: 10^((decay - 60) / 20) seconds.
TEST(Percussion, DecaysWithTheTimeOfItsDecaySetting)
{
    const float rate = 48000.0f;
    for (float decay : {30.0f, 40.0f, 50.0f}) {
        EngineRig rig(rate);
        Q9AudioData& e = *rig.engine;
        rig.set(q9param::kPercussionDecay, q9ParameterValue(q9param::kPercussionDecay, decay));
        rig.set(q9param::kPercussionOn, 1.0f);
        rig.set(q9param::kPercussionHarmonic, 0.5f);  // 2 2/3'
        e.transients.percussionLevel = 1.0f;
        e.transients.percEnvelope = 1.0f;  // fully charged while no key was down
        const double tau = std::pow(10.0, (decay - 60.0) / 20.0);
        const std::vector<float> out = rig.render(framesOf(3.5 * tau + 0.03, rate), {{0, 0, 60, 100}});
        const std::size_t window = std::size_t(framesOf(0.005, rate));
        const std::size_t skip = std::size_t(framesOf(0.02, rate));
        const std::vector<double> env = sound::envelope(std::span<const float>(out.begin() + skip, out.end()), window);
        ASSERT_GT(env.front(), kAudible) << "decay " << decay;
        EXPECT_NEAR(-1.0 / sound::logDecayRate(env, 0.005), tau, 0.05 * tau) << "decay " << decay;
    }
}

// The percussion's volume sets its level in decibels: two volumes 8 dB apart
// sound its partial 8 dB apart, its envelope charged over a rest before the
// key as a player's would be.
TEST(Percussion, ItsVolumeSetsItsLevelInDecibels)
{
    const float rate = 44100.0f;
    const float volumes[] = {20.0f, 12.0f};
    double level[2];
    for (int i = 0; i < 2; ++i) {
        EngineRig rig(rate);
        rig.set(q9param::kPercussionDecay, q9ParameterValue(q9param::kPercussionDecay, 40.0f));
        rig.set(q9param::kPercussionVolume, q9ParameterValue(q9param::kPercussionVolume, volumes[i]));
        rig.set(q9param::kPercussionOn, 1.0f);
        rig.set(q9param::kPercussionHarmonic, 0.5f);  // 2 2/3'
        const int rest = framesOf(0.6, rate);
        const std::vector<float> out = rig.render(rest + framesOf(0.03, rate), {{rest, 0, 60, 100}});
        level[i] = sound::toneAmplitude(
            std::span<const float>(out.begin() + rest, out.end()), sineWheelFrequency(sineWheelOfKey(4, 60)), rate);
        ASSERT_GT(level[i], kAudible) << "volume " << volumes[i];
    }
    EXPECT_NEAR(20.0 * std::log10(level[0] / level[1]), volumes[0] - volumes[1], 0.5);
}

TEST(Percussion, SoundsOnlyTheHarmonicOfItsDrawbarAndOnlyOnTheUpperManual)
{
    const float rate = 44100.0f;
    struct Case {
        int manual;
        bool sounds;
    };
    for (const Case c : {Case {0, true}, Case {1, false}}) {
        EngineRig rig(rate);
        rig.set(q9param::kPercussionOn, 1.0f);
        rig.set(q9param::kPercussionHarmonic, 0.5f);
        rig.engine->transients.percussionLevel = 1.0f;
        rig.engine->transients.percEnvelope = 1.0f;
        const std::vector<float> out = rig.render(framesOf(0.05, rate), {{0, c.manual, 60, 100}});
        const double partial = sound::toneAmplitude(out, sineWheelFrequency(sineWheelOfKey(4, 60)), rate);
        EXPECT_EQ(partial > kAudible, c.sounds) << "manual " << c.manual;
    }
}

// Every contact of a key loads its wheel, pulled out or not: key 66's
// 5 1/3' contact shares wheel 49 with key 61's 4', whose share falls to
// load / (1 + load) = 2/3 with the sine set's loading constant 2.
TEST(WheelLoading, ASecondContactOnAWheelLowersItsLevel)
{
    const float rate = 48000.0f;
    auto wheel49 = [rate](const std::vector<KeyChange>& keys) {
        EngineRig rig(rate);
        rig.engine->output.gainNow = kRigOutputGain / 10.0f;
        rig.pull(0, 3, 1.0f);  // 4' only
        const std::vector<float> out = rig.render(framesOf(0.5, rate), keys);
        const std::span<const float> steady(out.begin() + framesOf(0.1, rate), out.end());
        return sound::toneAmplitude(steady, sineWheelFrequency(49), rate);
    };
    const double alone = wheel49({{0, 0, 61, 100}});
    const double shared = wheel49({{0, 0, 61, 100}, {0, 0, 66, 100}});
    ASSERT_GT(alone, kAudible / 10.0);
    EXPECT_NEAR(shared / alone, 2.0 / 3.0, 0.01);
}

// Keys 48 to 67 of the upper manual with the 8' and 4' drawbars: wheels 24
// to 55, 32 of them.
std::vector<KeyChange> twentyKeysOnTwoDrawbars(EngineRig& rig)
{
    rig.engine->output.gainNow = kRigOutputGain / 10.0f;  // no intermodulation in the overdrive
    rig.pull(0, 2, 1.0f);  // 8': wheels 24 to 43
    rig.pull(0, 3, 1.0f);  // 4': wheels 36 to 55
    std::vector<KeyChange> keys;
    for (int key = 48; key < 68; ++key)
        keys.push_back({0, 0, key, 100});
    return keys;
}

// Whether wheels 50 to 55 sound (wheel 49, kept by every limit, sets the
// scale).
void expectWheelsAbove49(const std::vector<float>& out, float rate, bool sounding, int limit)
{
    const std::span<const float> steady(out.begin() + framesOf(0.1, rate), out.end());
    const double kept = sound::toneAmplitude(steady, sineWheelFrequency(49), rate);
    ASSERT_GT(kept, kAudible / 10.0);
    for (int wheel = 50; wheel <= 55; ++wheel) {
        const double level = sound::toneAmplitude(steady, sineWheelFrequency(wheel), rate);
        EXPECT_EQ(level > 0.1 * kept, sounding) << "limit " << limit << " wheel " << wheel;
    }
}

// With a tone limit of 25 the mix keeps the 26 lowest sounding wheels.
TEST(ToneLimit, WheelsAboveTheLimitStaySilent)
{
    const float rate = 48000.0f;
    for (int limit : {25, 91}) {
        EngineRig rig(rate);
        rig.engine->maxTones = limit;
        const std::vector<float> out = rig.render(framesOf(0.5, rate), twentyKeysOnTwoDrawbars(rig));
        expectWheelsAbove49(out, rate, limit == 91, limit);
        EXPECT_EQ(rig.engine->tone.activeLast + 1, limit == 25 ? 26 : 32);
    }
}

// A limit lowered while the keys sound holds from the next change of the mix
// on, also from one that leaves the same wheels sounding.
TEST(ToneLimit, ALimitLoweredWhileKeysSoundCutsAtTheNextChange)
{
    const float rate = 48000.0f;
    EngineRig rig(rate);
    rig.render(framesOf(0.1, rate), twentyKeysOnTwoDrawbars(rig));
    ASSERT_EQ(rig.engine->tone.activeLast + 1, 32);
    rig.engine->maxTones = 25;
    // A held key again, softer: its wheels sound already.
    const std::vector<float> out = rig.render(framesOf(0.5, rate), {{0, 0, 60, 50}});
    expectWheelsAbove49(out, rate, false, 25);
    EXPECT_EQ(rig.engine->tone.activeLast + 1, 26);
}

}  // namespace
