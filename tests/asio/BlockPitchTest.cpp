#include "SoundAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A sine as a server's cycles bring it in when the machine stalls: every
// fifth cycle lost, every seventh the one before again, every eleventh
// silent, and every thirteenth written only in part over the one before.
std::vector<float> DamagedSine(double frequency, std::size_t block)
{
    const double step = 2.0 * std::numbers::pi * frequency / 44100.0;
    std::vector<float> heard;
    std::vector<float> last(block, 0.0f);
    double phase = 0.0;
    for (std::size_t k = 1; heard.size() < 44100; ++k) {
        std::vector<float> cycle(block);
        for (float& s : cycle) {
            s = float(0.5 * std::sin(phase));
            phase += step;
        }
        if (k % 5 == 0)
            continue;
        if (k % 7 == 0)
            cycle = last;
        else if (k % 11 == 0)
            cycle.assign(block, 0.0f);
        else if (k % 13 == 0)
            std::copy(last.begin() + std::ptrdiff_t(block / 2), last.end(), cycle.begin() + std::ptrdiff_t(block / 2));
        heard.insert(heard.end(), cycle.begin(), cycle.end());
        last = cycle;
    }
    return heard;
}

TEST(BlockPitch, LostRepeatedSilentAndSplicedCyclesLeaveThePitchAndItsErrorsInSight)
{
    for (std::size_t block : {16, 64, 1000}) {
        for (double frequency : {1000.0, 1003.0}) {
            SCOPED_TRACE(testing::Message() << block << "-frame cycles at " << frequency << " Hz");
            const std::vector<float> heard = DamagedSine(frequency, block);
            EXPECT_NEAR(sound::cents(sound::sineFrequencyInBlocks(heard, block, 44100.0), 1000.0),
                sound::cents(frequency, 1000.0), 0.2);
        }
    }
}

}  // namespace
