#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "EffectsRig.h"
#include "ModulationAnalysis.h"
#include "SoundAnalysis.h"

namespace {

constexpr int kKey = 71;  // 500 Hz in the sine set
constexpr double kSettle = 0.15;  // seconds before measuring
constexpr double kLength = 1.6;  // seconds rendered
constexpr std::size_t kPeriod48k = 96;

struct VibratoCase {
    float hostRate;
    double coreRate;
    int glide;  // core samples per glide of the scanner
    float depth;
};

// The scanner steps through 16 delays, one glide each.
double scannerRate(const VibratoCase& c)
{
    return c.coreRate / (16.0 * c.glide);
}

// Between two taps the delay changes by their difference over one glide,
// which shifts the frequency by that fraction.
double expectedFrequencyShift(const Q9AudioData& e, const VibratoCase& c, double tone)
{
    double steps = 0.0;
    for (int k = 0; k < 16; ++k)
        steps += std::abs(e.scanner.taps[k] - e.scanner.taps[(k + 15) % 16]);
    return tone * steps / 16.0 / c.glide;
}

Stereo vibratoSound(EffectsRig& rig, float depth, float mix)
{
    rig.hold(kKey);
    rig.setVibrato(depth, mix);
    return rig.render(kLength);
}

TEST(Vibrato, RateAndDepthFollowTheScannerAtEveryDepth)
{
    const VibratoCase cases[] = {
        {44100.0f, 22050.0, 200, 1.0f},
        {48000.0f, 24000.0, 218, 2.0f},
        {96000.0f, 24000.0, 218, 3.0f},
        {48000.0f, 24000.0, 218, 2.5f},
    };
    const double tone = EffectsRig::toneOf(kKey);
    for (const VibratoCase& c : cases) {
        EffectsRig rig(c.hostRate);
        const Stereo out = vibratoSound(rig, c.depth, 1.0f);
        const modulation::Track f = modulation::wholeCycles(
            modulation::after(modulation::instantaneousFrequency(out.left, c.hostRate), kSettle));
        EXPECT_NEAR(modulation::rate(f), scannerRate(c), 0.005 * scannerRate(c)) << "depth " << c.depth;
        const double shift = expectedFrequencyShift(*rig.engine, c, tone);
        EXPECT_GT(shift, 4.0) << "depth " << c.depth;
        EXPECT_NEAR(modulation::meanDistance(f, tone), shift, 0.05 * shift) << "depth " << c.depth;
    }
}

TEST(Vibrato, DepthZeroSoundsLikeVibratoOff)
{
    EffectsRig off, zero;
    off.hold(kKey);
    const Stereo dry = off.render(kLength);
    const Stereo scanned = vibratoSound(zero, 0.0f, 1.0f);
    std::vector<float> difference(dry.left.size());
    for (std::size_t i = 0; i < difference.size(); ++i)
        difference[i] = scanned.left[i] - dry.left[i];
    EXPECT_GT(sound::rms(dry.left), 1e-3);
    EXPECT_LT(sound::rms(difference), 1e-4 * sound::rms(dry.left));
}

// Chorus mixes the undelayed signal back in: the two beat against each
// other as the delay moves, so the level swings where vibrato keeps it.
TEST(Vibrato, ChorusBeatsAgainstTheUndelayedSignalAtEveryDepth)
{
    for (float depth : {1.0f, 2.0f, 3.0f}) {
        double swing[2];
        for (int chorus = 0; chorus < 2; ++chorus) {
            EffectsRig rig;
            const Stereo out = vibratoSound(rig, depth, chorus ? 0.5f : 1.0f);
            const modulation::Track a =
                modulation::after(modulation::amplitude(out.left, rig.rate, kPeriod48k), kSettle);
            swing[chorus] = modulation::deviation(a) / modulation::mean(a);
        }
        EXPECT_LT(swing[0], 0.05) << "vibrato, depth " << depth;
        EXPECT_GT(swing[1], 3.0 * swing[0]) << "chorus, depth " << depth;
        EXPECT_GT(swing[1], 0.1) << "chorus, depth " << depth;
    }
}

}  // namespace
