// A set may lay a counter's waves apart (the file format allows any start):
// such wheels are read one by one, and the sound is still the reference's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Q9AudioData.h"
#include "ReferenceEngine.h"
#include "SineTonewheelSet.h"
#include "SoundAnalysis.h"

namespace {

// The sine set with two waves of counter 5 at the 24 kHz core copied to the
// free end of the sample area, far from their neighbours.
std::unique_ptr<TonewheelSet> scatteredSet()
{
    auto set = makeSineTonewheelSet();
    const int32_t length = set->counterReload24k[5] + 1;
    int32_t free = set->sampleCount + 64;
    for (int w : {5, 65}) {
        std::copy_n(set->sampleArea + set->wavePtr24k[w], length, set->sampleArea + free);
        set->wavePtr24k[w] = free;
        free += length + 3;
    }
    set->sampleCount = free;
    EXPECT_LE(free, TonewheelSet::kSampleAreaFloats);
    return set;
}

TEST(LooseWheels, AScatteredCounterPlaysAsTheReferencePlaysIt)
{
    std::vector<float> out[2];
    for (int which = 0; which < 2; ++which) {
        Q9AudioData e(nullptr);
        ASSERT_TRUE(e.installTonewheelSet(scatteredSet()));
        e.setHostRate(48000.0f);
        e.resetForSuspend();
        if (which == 1)
            e.renderPath = referenceRender;
        for (float& g : e.upperDrawbarGain)
            g = 1.0f;
        e.output.gainNow = 0.01f;
        for (int note : {29, 60, 64, 89})  // wheels 5 and 65 among their contacts
            e.setKeyVelocity(Q9AudioData::kUpper, note, 100);
        std::vector<float> left(333), right(333);
        for (int block = 0; block < 40; ++block) {
            e.beginBlock();
            e.render(left.data(), right.data(), int32_t(left.size()));
            e.endBlock();
            out[which].insert(out[which].end(), left.begin(), left.end());
        }
        if (which == 0) {
            EXPECT_GT(e.tone.looseCount, 0);
        }
    }
    double worst = 0.0;
    for (std::size_t i = 0; i < out[0].size(); ++i)
        worst = std::max(worst, double(std::fabs(out[0][i] - out[1][i])));
    EXPECT_GT(sound::rms(out[1]), 1e-3);
    EXPECT_LT(worst, 1e-5);
}

}  // namespace
