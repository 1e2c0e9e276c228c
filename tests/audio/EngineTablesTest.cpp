/*
 * Checks the engine's tables and host-rate setup. It covers expLookup across its range and beyond
 * both ends, svfCoefficients clamping at half the host rate and interpolating between entries, the
 * host rates setHostRate accepts and the upsample masks they give, and the rate-derived
 * coefficients, including that a refused rate leaves them unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Q9AudioData.h"

namespace {

TEST(ExpLookup, CoversGainsFrequenciesAndBothEnds)
{
    const Q9AudioData e(nullptr);
    struct Case {
        float x;
        float expected;
        float tolerance;
    };
    // The cases fit 2^((x − 1200) / 60): 1200 gives 1, 2400 gives 2^20, and 9.96578 units make one
    // decibel. Inputs above 2400 clamp to 2^20, while negative inputs and NaN give 0.
    const Case cases[] = {
        {1200.0f, 1.0f, 0.0f},
        {1726.88158f, 440.0f, 440.0f * 2e-5f},  // within the table's interpolation error
        {1200.0f + 9.96578428466f * 6.0f, std::pow(10.0f, 6.0f / 20.0f), 4e-5f},  // +6 dB
        {2400.0f, std::exp2(20.0f), 0.0f},
        {1e9f, std::exp2(20.0f), 0.0f},
        {-1.0f, 0.0f, 0.0f},
        {-1e9f, 0.0f, 0.0f},
        {std::nanf(""), 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(e.expLookup(c.x), c.expected, c.tolerance) << "x = " << c.x;
}

TEST(SvfCoefficients, AtOrAboveHalfTheHostRateUseTheLastColumn)
{
    Q9AudioData e(nullptr);
    for (float damping : {0.0f, 0.26f, 0.5f, 0.63f, 0.69f, 0.7f, 0.99f}) {
        float f = 0, q = 0;
        // The note's frequency lies above 11025 Hz, half the 22050 Hz rate, so f and q must be
        // exactly 1 for every damping.
        e.svfCoefficients(130.0f, damping, 1.0f / 22050.0f, f, q);  // note 130: ~ 14.9 kHz
        EXPECT_EQ(f, 1.0f) << damping;
        EXPECT_EQ(q, 1.0f) << damping;
    }
}

TEST(SvfCoefficients, InterpolatesBetweenTableEntries)
{
    Q9AudioData e(nullptr);
    // 1102.5 Hz at 44.1 kHz is column 0.5; damping 0.5 is row 5 exactly.
    const float note = 69.0f + 12.0f * std::log2(1102.5f / 440.0f);
    float f = 0, q = 0;
    e.svfCoefficients(note, 0.5f, 1.0f / 44100.0f, f, q);
    // Midway between columns, each expected value is the midpoint of neighbouring entries, within
    // 2e-4.
    EXPECT_NEAR(f, 0.29479f / 2.0f, 2e-4f);
    EXPECT_NEAR(q, (0.99227f + 0.95591f) / 2.0f, 2e-4f);
}

TEST(HostRate, AcceptsTheSixRatesWithinTheirTolerance)
{
    struct Case {
        float rate;
        bool accepted;
        int mask;
    };
    // 44104.9 is accepted while 44105 and 44095 are not, which bounds the tolerance around 44100
    // Hz. The mask is 0 at 22050 and 24000, 1 at 44.1 and 48 kHz, and 3 at 88.2 and 96 kHz.
    const Case cases[] = {
        {22050.0f, true, 0},
        {24000.0f, true, 0},
        {44100.0f, true, 1},
        {44104.9f, true, 1},
        {48000.0f, true, 1},
        {88200.0f, true, 3},
        {96000.0f, true, 3},
        {44105.0f, false, 0},
        {44095.0f, false, 0},
        {32000.0f, false, 0},
        {192000.0f, false, 0},
        {0.0f, false, 0},
    };
    for (const Case& c : cases) {
        Q9AudioData e(nullptr);
        EXPECT_EQ(e.setHostRate(c.rate), c.accepted) << c.rate;
        if (c.accepted) {
            EXPECT_EQ(e.upsampleMask, c.mask) << c.rate;
        }
    }
}

TEST(HostRate, SetsTheCoreRateCoefficients)
{
    Q9AudioData e(nullptr);
    ASSERT_TRUE(e.setHostRate(48000.0f));
    // 48 kHz with mask 1 gives a core rate of 24 kHz, hence 24 samples per ms and an
    // upsampleInverse of 0.5.
    EXPECT_FLOAT_EQ(e.coreSamplesPerMs, 24.0f);
    EXPECT_FLOAT_EQ(e.scanner.step, 1.001f / 218.0f);
    EXPECT_FLOAT_EQ(e.upsampleInverse, 0.5f);
    EXPECT_NEAR(e.output.filterCoef, 146.83f * 6.283f / 24000.0f, 1e-5f);
    EXPECT_EQ(e.coreRate.load(), CoreRate::k24000);
    ASSERT_TRUE(e.setHostRate(44100.0f));
    EXPECT_FLOAT_EQ(e.scanner.step, 1.001f / 200.0f);
    EXPECT_EQ(e.coreRate.load(), CoreRate::k22050);
    // The refused rate leaves the 44.1 kHz values in place: 22.05 samples per ms.
    EXPECT_FALSE(e.setHostRate(32000.0f));
    EXPECT_FLOAT_EQ(e.coreSamplesPerMs, 22.05f);  // the previous rate's values stay
}

}  // namespace
