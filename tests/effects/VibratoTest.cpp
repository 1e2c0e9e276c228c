#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "EffectsRig.h"
#include "ModulationAnalysis.h"
#include "SineTonewheelSet.h"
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

// The scanner's 16 delays in core samples, as the tonewheel set's three
// delay profiles (milliseconds) make them at a depth: below 1 the first
// profile scaled, up to 3 a blend of two neighbours, from 3 on the third
// scaled.
std::array<int, 16> expectedTaps(const TonewheelSet& set, double coreRate, double depth)
{
    const double s = coreRate / 1000.0;
    std::array<int, 16> taps {};
    for (int k = 0; k < 16; ++k) {
        const double p1 = set.scannerProfile[0][k], p2 = set.scannerProfile[1][k], p3 = set.scannerProfile[2][k];
        double delay;
        if (depth < 1.0)
            delay = depth * s * p1;
        else if (depth < 2.0)
            delay = (p1 + (depth - 1.0) * (p2 - p1)) * s;
        else if (depth < 3.0)
            delay = (p2 + (depth - 2.0) * (p3 - p2)) * s;
        else
            delay = 0.3333 * s * depth * p3;
        taps[std::size_t(k)] = int(std::floor(delay + 0.5));
    }
    return taps;
}

// Between two taps the delay changes by their difference over one glide,
// which shifts the frequency by that fraction.
double expectedFrequencyShift(const VibratoCase& c, double tone)
{
    const std::array<int, 16> taps = expectedTaps(*makeSineTonewheelSet(), c.coreRate, c.depth);
    double steps = 0.0;
    for (int k = 0; k < 16; ++k)
        steps += std::abs(taps[std::size_t(k)] - taps[std::size_t((k + 15) % 16)]);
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
    std::vector<double> heard;
    for (const VibratoCase& c : cases) {
        EffectsRig rig(c.hostRate);
        const Stereo out = vibratoSound(rig, c.depth, 1.0f);
        const modulation::Track f = modulation::wholeCycles(
            modulation::after(modulation::instantaneousFrequency(out.left, c.hostRate), kSettle));
        EXPECT_NEAR(modulation::rate(f), scannerRate(c), 0.005 * scannerRate(c)) << "depth " << c.depth;
        const double shift = expectedFrequencyShift(c, tone);
        EXPECT_GT(shift, 4.0) << "depth " << c.depth;
        heard.push_back(modulation::meanDistance(f, tone));
        EXPECT_NEAR(heard.back(), shift, 0.05 * shift) << "depth " << c.depth;
    }
    // Depths 1, 2 and 3 (the first three cases) each swing the pitch
    // further than the one before, by far more than the measure's spread.
    EXPECT_GT(heard[1], 1.5 * heard[0]);
    EXPECT_GT(heard[2], 1.3 * heard[1]);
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
