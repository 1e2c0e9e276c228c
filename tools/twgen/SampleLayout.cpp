/*
 * Fills the sample area for one core rate, one pitch class at a time. Each class gets a block
 * appended after the samples already there, its counter reload is set, and each of its wheels gets
 * a lane and a wave start. The layout stops at the first class that either overflows the area or
 * leaves a wheel out of tune.
 */
#include "SampleLayout.h"

#include <cmath>

#include "TonewheelSet.h"
#include "WheelModel.h"
#include "WheelSynth.h"

namespace {

constexpr double kPitchToleranceCents = 1.1;
// Lanes equal the counter step, so a wheel's lane is its octave; with 91 wheels the octaves run 0
// to 7, which fits eight lanes.
constexpr int kLanes = TonewheelSet::kCounterStep;

}  // namespace

std::string layOutCoreRate(
    const SetRecipe& recipe, double coreRate, int32_t* reload, int32_t* waveStart, TonewheelSet& set)
{
    for (int pitchClass = 0; pitchClass < WheelModel::kPitchClasses; ++pitchClass) {
        // Core samples per shaft turn, rounded: class C at 24000 turns 20 * 76 / 93 = 16.344 times
        // a second, giving 1468.4, which rounds to 1468.
        const int loop = int(std::lround(coreRate / WheelModel::shaftTurnsPerSecond(pitchClass)));
        const int32_t block = set.sampleCount;
        // Summed in 64 bits so the bound test cannot itself overflow.
        if (int64_t(block) + int64_t(kLanes) * loop > TonewheelSet::kSampleAreaFloats)
            return "the waves do not fit the sample area";
        reload[pitchClass] = kLanes * (loop - 1);
        for (int wheel = pitchClass; wheel < WheelModel::kWheels; wheel += WheelModel::kPitchClasses) {
            // Rounding the loop shifts the pitch: wheel 0 plays 2 * 24000 / 1468 = 32.698 Hz
            // against a model 32.688 Hz, about 0.5 cents sharp, within the tolerance.
            const double played = WheelModel::teeth(wheel) * coreRate / loop;
            const double cents = 1200.0 * std::log2(played / WheelModel::frequency(wheel));
            if (std::abs(cents) > kPitchToleranceCents)
                return "wheel " + std::to_string(wheel) + " would be " + std::to_string(cents) + " cents off";
            const int lane = WheelModel::octave(wheel);
            const std::vector<float> wave = wheelLoop(recipe, wheel, loop, coreRate);
            // Counter position 8 j is played (loop - 1 - j) samples after a reload.
            for (int j = 0; j < loop; ++j)
                set.sampleArea[block + lane + kLanes * j] = wave[std::size_t(loop - 1 - j)];
            waveStart[wheel] = block + lane;
            set.wheelCounter[wheel] = pitchClass;
        }
        set.sampleCount = block + kLanes * loop;
    }
    return {};
}
