#include <gtest/gtest.h>

#include "EngineRig.h"
#include "Q9ParameterTable.h"
#include "SoundAnalysis.h"
#include "WavFile.h"

namespace {

constexpr float kRate = 48000.0f;

// A chord with all nine drawbars out, its keys pressed and released at
// scattered frames.
EngineRig chordRig()
{
    EngineRig rig(kRate);
    rig.pullAll(0, 1.0f);
    rig.pullAll(1, 0.5f);
    rig.pull(2, 0, 1.0f);
    return rig;
}

const std::vector<KeyChange> kChord = {
    {1000, 0, 60, 100},
    {1337, 0, 64, 90},
    {2021, 1, 55, 64},
    {2500, 2, 36, 127},
    {30000, 0, 60, 0},
    {30001, 0, 64, 0},
    {31234, 1, 55, 0},
    {33000, 2, 36, 0},
};
constexpr int kLastRelease = 33000;

TEST(KeyTransients, ReleasedKeysFallSilent)
{
    EngineRig rig = chordRig();
    const std::vector<float> out = rig.render(kLastRelease + framesOf(0.3, kRate), kChord);
    const std::span<const float> held(out.begin() + 5000, out.begin() + 29000);
    const std::span<const float> after(out.begin() + kLastRelease + framesOf(0.05, kRate), out.end());
    EXPECT_GT(sound::rms(held), kAudible);
    EXPECT_LT(sound::rms(after), kSilence);
}

TEST(KeyTransients, NoSampleIsEverNanOrInfinite)
{
    EngineRig rig = chordRig();
    rig.set(q9param::kKeyClick, 1.0f);
    rig.engine->transients.clickRemaining = 200;
    rig.engine->transients.clickDryGain = 50.0f;
    rig.set(q9param::kPercussionOn, 1.0f);
    rig.engine->transients.percussionLevel = 10.0f;
    rig.engine->transients.percRate = 0.01f;
    rig.engine->transients.percFilterCoef = 0.1f;
    EXPECT_TRUE(sound::allFinite(rig.render(kLastRelease + 5000, kChord)));
}

// Without key click the only transient of a key is its wheels starting or
// stopping mid-wave, smoothed by the output low-pass: no jump much above
// what the held chord makes by itself.
TEST(KeyTransients, KeysStartAndStopWithoutClicksWhenKeyClickIsOff)
{
    EngineRig rig = chordRig();
    const std::vector<float> out = rig.render(kLastRelease + 5000, kChord);
    const double steady = sound::largestJump(std::span<const float>(out.begin() + 5000, out.begin() + 29000)).size;
    for (const KeyChange& c : kChord) {
        const std::span<const float> around(out.begin() + c.frame - 48, out.begin() + c.frame + 480);
        const sound::Jump jump = sound::largestJump(around);
        EXPECT_LT(jump.size, 1.5 * steady) << "change at frame " << c.frame;
        if (jump.size >= 1.5 * steady)
            sound::writeWav("key-transient-failure.wav", out, {}, int(kRate));
    }
}

// A key click is a burst of noise of the requested length, then nothing.
TEST(KeyTransients, KeyClickLastsItsLength)
{
    EngineRig rig(kRate);
    rig.engine->transients.clickRemaining = 96;  // 4 ms of core samples at 24 kHz
    rig.engine->transients.clickDryGain = 2000.0f;
    const std::vector<float> out = rig.render(framesOf(0.2, kRate));
    EXPECT_GT(sound::rms(std::span<const float>(out.begin(), out.begin() + 192)), kAudible);
    EXPECT_LT(sound::rms(std::span<const float>(out.begin() + framesOf(0.05, kRate), out.end())), kSilence);
    EXPECT_EQ(rig.engine->transients.clickRemaining, 0);
}

}  // namespace
