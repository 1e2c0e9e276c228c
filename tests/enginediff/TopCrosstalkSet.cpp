/*
 * Builds the sine set, then at both core rates adds to each wheel's wave a sine at kCrosstalkLevel
 * for every other wheel on its counter at or above kTopHz.
 */
#include "TopCrosstalkSet.h"

#include <cmath>
#include <numbers>
#include <tuple>

#include "SineTonewheelSet.h"

namespace {

constexpr double kTopHz = 4000.0;
constexpr float kCrosstalkLevel = 2.0f;

}  // namespace

std::unique_ptr<TonewheelSet> makeTopCrosstalkSet()
{
    auto set = makeSineTonewheelSet();
    constexpr int kStep = TonewheelSet::kCounterStep;
    for (const auto& [coreRate, reload, waves] : {std::tuple {22050.0, set->counterReload22k, set->wavePtr22k},
             std::tuple {24000.0, set->counterReload24k, set->wavePtr24k}}) {
        for (int w = 0; w < TonewheelSet::kTones; ++w) {
            const int k = set->wheelCounter[w];
            // Counts the steps in one counter cycle: a reload of 10 with step 3 runs 10, 7, 4, 1,
            // so 10/3+1 = 4.
            const int cycle = reload[k] / kStep + 1;
            // The top wheels visited are those whose index is k plus a multiple of kCounters.
            for (int top = k; top < TonewheelSet::kTones; top += TonewheelSet::kCounters) {
                if (top == w || sineWheelFrequency(top) < kTopHz)
                    continue;
                // Whole periods per counter cycle, each top wheel at its own phase.
                const double periods = std::round(sineWheelFrequency(top) * cycle / coreRate);
                const double phase = 0.6 * top;
                // Sample t sits at the counter value reload minus t steps, the value the counter
                // holds t steps after its reload.
                for (int t = 0; t < cycle; ++t)
                    set->sampleArea[waves[w] + reload[k] - kStep * t] +=
                        kCrosstalkLevel * float(std::sin(2.0 * std::numbers::pi * periods * t / cycle + phase));
            }
        }
    }
    // The caller owns the returned set.
    return set;
}
