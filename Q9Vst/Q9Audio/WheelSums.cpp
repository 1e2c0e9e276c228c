#include "ToneCore.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>

// The wheel sums key by key: a key's share on each of its drawbars' wheels
// is its level times the drawbar's gain times the velocity, counted in whole
// `kMixUnit`s, so that a share added and later taken away cancels exactly
// and the sums are the same whatever order the changes came in.

namespace {

constexpr float kFloatMixUnit = float(ToneCore::kMixUnit);
static_assert(double(kFloatMixUnit) == ToneCore::kMixUnit);

int64_t units(float share)
{
    return int64_t(double(share) / ToneCore::kMixUnit);
}

// Calls f(i) for every i whose bit is set, in rising order.
template <class F> void forEachBit(const uint64_t (&bits)[2], F f)
{
    for (int half = 0; half < 2; ++half)
        for (uint64_t b = bits[half]; b != 0; b &= b - 1)
            f(half * 64 + std::countr_zero(b));
}

}  // namespace

void ToneCore::moveKeyShare(const TonewheelSet& set, int manual, int key, int from, int to)
{
    const int contact = int(to > 0) - int(from > 0);
    const float v0 = float(from), v1 = float(to);
    mixedDown[manual][key / 64] ^= contact != 0 ? uint64_t(1) << (key % 64) : 0;
    if (manual == kPedal) {
        // The pedal shares the lower manual's sum, and so its vibrato switch.
        for (int d = 0; d < TonewheelSet::kPedalDrawbars; ++d) {
            const int32_t w = set.pedalKeyWheel[d][key];
            const float level = set.pedalKeyLevel[d][key] * mixedWith.pedalGain[d];
            wheelContacts[w] += contact;
            wheelLowerUnits[w] += units(level * v1) - units(level * v0);
            touchWheel(w);
        }
        return;
    }
    const float* gains = manual == kUpper ? mixedWith.upperGain : mixedWith.lowerGain;
    int64_t* sums = manual == kUpper ? wheelUpperUnits : wheelLowerUnits;
    for (int d = 0; d < TonewheelSet::kManualDrawbars; ++d) {
        const int32_t w = set.manualKeyWheel[d][key];
        const float level = set.manualKeyLevel[d][key];
        wheelContacts[w] += contact;
        sums[w] += units(level * gains[d] * v1) - units(level * gains[d] * v0);
        if (manual == kUpper && d == mixedWith.percussionDrawbar)
            wheelPercUnits[w] += units(v1 * level) - units(v0 * level);
        touchWheel(w);
    }
    if (manual == kUpper)
        upperKeysDown += contact;
}

void ToneCore::moveDrawbar(const TonewheelSet& set, int manual, int d, float from, float to)
{
    // One pass over the keys down, with the tables of the manual picked
    // before it; the pedal shares the lower manual's sum.
    const bool pedal = manual == kPedal;
    const int32_t* keyWheel = pedal ? set.pedalKeyWheel[d] : set.manualKeyWheel[d];
    const float* keyLevel = pedal ? set.pedalKeyLevel[d] : set.manualKeyLevel[d];
    int64_t* sums = manual == kUpper ? wheelUpperUnits : wheelLowerUnits;
    const uint8_t* velocity = mixedVelocity[manual];
    // The touched wheels gathered in two words that stay in registers.
    uint64_t low = touchedWheels[0], high = touchedWheels[1];
    forEachBit(mixedDown[manual], [&](int key) {
        const float v = float(velocity[key]);
        const float level = keyLevel[key];
        const int32_t w = keyWheel[key];
        sums[w] += units(level * to * v) - units(level * from * v);
        const uint64_t bit = uint64_t(1) << (w % 64);
        low |= w < 64 ? bit : 0;
        high |= w < 64 ? 0 : bit;
    });
    touchedWheels[0] = low;
    touchedWheels[1] = high;
}

void ToneCore::movePercussion(const TonewheelSet& set, int from, int to)
{
    forEachBit(mixedDown[kUpper], [&](int key) {
        const float v = float(mixedVelocity[kUpper][key]);
        if (from >= 0) {
            const int32_t w = set.manualKeyWheel[from][key];
            wheelPercUnits[w] -= units(v * set.manualKeyLevel[from][key]);
            touchWheel(w);
        }
        if (to >= 0) {
            const int32_t w = set.manualKeyWheel[to][key];
            wheelPercUnits[w] += units(v * set.manualKeyLevel[to][key]);
            touchWheel(w);
        }
    });
}

void ToneCore::touchAllWheels()
{
    touchedWheels[0] = ~uint64_t(0);
    touchedWheels[1] = (uint64_t(1) << (TonewheelSet::kTones - 64)) - 1;
}

void ToneCore::updateWheelGains(const TonewheelSet& set)
{
    const float upperVibrato = mixedWith.upperVibrato, lowerVibrato = mixedWith.lowerVibrato;
    for (int half = 0; half < 2; ++half) {
        // A touched wheel sounds on only where its sums give it a gain.
        uint64_t sounding = soundingWheels[half] & ~touchedWheels[half];
        for (uint64_t bits = touchedWheels[half]; bits != 0; bits &= bits - 1) {
            const int w = half * 64 + std::countr_zero(bits);
            if ((wheelUpperUnits[w] | wheelLowerUnits[w] | wheelPercUnits[w]) == 0)
                continue;
            // Rounded once, as through a double: the sums stay far below
            // 2^53 units, and a unit is a power of two well inside a float.
            const float upper = float(wheelUpperUnits[w]) * kFloatMixUnit;
            const float lower = float(wheelLowerUnits[w]) * kFloatMixUnit;
            const float percussion = float(wheelPercUnits[w]) * kFloatMixUnit;
            if (upper + lower + percussion == 0.0f)
                continue;
            // More contacts on one wheel lower each one's share.
            const float load = set.wheelLoad[w] / (float(wheelContacts[w] - 1) + set.wheelLoad[w]);
            wheelVibGain[w] = (upperVibrato * upper + lowerVibrato * lower) * load;
            wheelDryGain[w] = ((1.0f - upperVibrato) * upper + (1.0f - lowerVibrato) * lower) * load;
            wheelPercGain[w] = percussion * load;
            sounding |= uint64_t(1) << (w % 64);
        }
        soundingWheels[half] = sounding;
        touchedWheels[half] = 0;
    }
}
