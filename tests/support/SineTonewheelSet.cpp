#include "SineTonewheelSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// 22050 and 24000 are 147 and 160 times 150 Hz: a counter cycle of 147 * 6
// and 160 * 6 core samples lasts 40 ms at either core rate, so a wheel with
// h periods per cycle sounds 25 * h Hz at both.
constexpr int kCycle22k = 147 * 6;
constexpr int kCycle24k = 160 * 6;
constexpr double kCycleHz = 25.0;

constexpr int kFootageSemitones[TonewheelSet::kManualDrawbars] = {-12, 7, 0, 12, 19, 24, 28, 31, 36};

int periodsPerCycle(int wheel)
{
    const double equalTempered = 440.0 * std::exp2((24 + wheel - 69) / 12.0);
    return std::max(1, int(std::lround(equalTempered / kCycleHz)));
}

// Lays out the waves of one core rate from `start`: the wheels of counter k
// share one run of 8 * cycle floats, wheel w at offset w / 12 of every
// step of 8 the counter takes. Returns the end of the used area.
int layOutRate(TonewheelSet& set, int start, int cycle, int32_t* reload, int32_t* wavePtr)
{
    for (int k = 0; k < TonewheelSet::kCounters; ++k) {
        reload[k] = TonewheelSet::kCounterStep * (cycle - 1);
        for (int w = k; w < TonewheelSet::kTones; w += TonewheelSet::kCounters) {
            wavePtr[w] = start + w / TonewheelSet::kCounters;
            const int h = periodsPerCycle(w);
            for (int t = 0; t < cycle; ++t)  // counter value reload - 8t at time t
                set.sampleArea[wavePtr[w] + reload[k] - TonewheelSet::kCounterStep * t] =
                    float(std::sin(2.0 * std::numbers::pi * h * t / cycle));
        }
        start += TonewheelSet::kCounterStep * cycle;
    }
    return start;
}

}  // namespace

double sineWheelFrequency(int wheel)
{
    return kCycleHz * periodsPerCycle(wheel);
}

int sineWheelOfKey(int drawbar, int key)
{
    int w = key - 24 + kFootageSemitones[drawbar];
    while (w < 0)
        w += 12;
    while (w >= TonewheelSet::kTones)
        w -= 12;
    return w;
}

std::unique_ptr<TonewheelSet> makeSineTonewheelSet()
{
    auto set = std::make_unique<TonewheelSet>();
    for (int k = 0; k < TonewheelSet::kKeys; ++k) {
        for (int d = 0; d < TonewheelSet::kManualDrawbars; ++d) {
            set->manualKeyWheel[d][k] = sineWheelOfKey(d, k);
            set->manualKeyLevel[d][k] = 1.0f;
        }
        for (int d = 0; d < TonewheelSet::kPedalDrawbars; ++d) {
            set->pedalKeyWheel[d][k] = sineWheelOfKey(d, k);
            set->pedalKeyLevel[d][k] = 1.0f;
        }
    }
    for (int w = 0; w < TonewheelSet::kTones; ++w) {
        set->wheelCounter[w] = w % TonewheelSet::kCounters;
        set->wheelLoad[w] = 2.0f;
    }
    for (int i = 0; i < TonewheelSet::kDrawbarPositions; ++i)
        set->drawbarSteps[i] = float(i) / 8.0f;
    for (int i = 0; i < TonewheelSet::kRotorSteps; ++i)
        set->rotorTable[i] = float(std::sin(2.0 * std::numbers::pi * i / TonewheelSet::kRotorSteps));
    for (int p = 0; p < TonewheelSet::kScannerProfiles; ++p)
        for (int t = 0; t < TonewheelSet::kScannerTaps; ++t)
            set->scannerProfile[p][t] = 0.1f * float(p + 1) * float(t < 8 ? t : 16 - t);
    const int end22k = layOutRate(*set, 0, kCycle22k, set->counterReload22k, set->wavePtr22k);
    set->sampleCount = layOutRate(*set, end22k, kCycle24k, set->counterReload24k, set->wavePtr24k);
    return set;
}
