#include "Q9AudioData.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>

// The wheel sums key by key: a key's share on each of its drawbars' wheels
// is its level times the drawbar's gain times the velocity, counted in whole
// `kMixUnit`s, so that a share added and later taken away cancels exactly
// and the sums are the same whatever order the changes came in.

namespace {

constexpr float kFloatMixUnit = float(Q9AudioData::kMixUnit);
static_assert(double(kFloatMixUnit) == Q9AudioData::kMixUnit);

int64_t units(float share)
{
    return int64_t(double(share) / Q9AudioData::kMixUnit);
}

uint8_t velocityOf(const uint8_t& key)
{
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(key)).load(std::memory_order_relaxed);
}

// Whether any gain differs from its mixed one in a bit, all compared side
// by side without a branch (equal bits are equal gains, which are never NaN;
// a differing bit leads to a closer look).
template <std::size_t N> bool differ(const float (&gains)[N], const float (&mixed)[N])
{
    uint32_t bits = 0;
    for (std::size_t d = 0; d < N; ++d)
        bits |= std::bit_cast<uint32_t>(gains[d]) ^ std::bit_cast<uint32_t>(mixed[d]);
    return bits != 0;
}

// Calls f(i) for every i whose bit is set, in rising order.
template <class F> void forEachBit(const uint64_t (&bits)[2], F f)
{
    for (int half = 0; half < 2; ++half)
        for (uint64_t b = bits[half]; b != 0; b &= b - 1)
            f(half * 64 + std::countr_zero(b));
}

}  // namespace

int32_t Q9AudioData::percussionDrawbar() const
{
    const int32_t drawbar = transients.percussionHarmonic;
    const bool harmonic = drawbar >= 0 && drawbar < TonewheelSet::kManualDrawbars;
    return transients.percussionOn != 0 && harmonic ? drawbar : -1;
}

Q9AudioData::MixRecipe Q9AudioData::currentRecipe() const
{
    MixRecipe r;
    r.set = playing;
    std::copy(std::begin(upperDrawbarGain), std::end(upperDrawbarGain), r.upperGain);
    std::copy(std::begin(lowerDrawbarGain), std::end(lowerDrawbarGain), r.lowerGain);
    std::copy(std::begin(pedalDrawbarGain), std::end(pedalDrawbarGain), r.pedalGain);
    r.percussionDrawbar = percussionDrawbar();
    r.upperVibrato = upperVibrato;
    r.lowerVibrato = lowerVibrato;
    return r;
}

void Q9AudioData::moveKeyShare(int manual, int key, int from, int to)
{
    const TonewheelSet& set = *playing;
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

void Q9AudioData::moveDrawbar(int manual, int d, float from, float to)
{
    // One pass over the keys down, with the tables of the manual picked
    // before it; the pedal shares the lower manual's sum.
    const TonewheelSet& set = *playing;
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

void Q9AudioData::movePercussion(int from, int to)
{
    const TonewheelSet& set = *playing;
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

void Q9AudioData::touchAllWheels()
{
    touchedWheels[0] = ~uint64_t(0);
    touchedWheels[1] = (uint64_t(1) << (TonewheelSet::kTones - 64)) - 1;
}

// Most rebuilds come after notes and find every setting as it was: each
// manual's drawbars are compared side by side before any is looked at alone.
void Q9AudioData::takeSettingChanges()
{
    MixRecipe& mixed = mixedWith;
    if (upperVibrato != mixed.upperVibrato || lowerVibrato != mixed.lowerVibrato) {
        touchAllWheels();
        mixed.upperVibrato = upperVibrato;
        mixed.lowerVibrato = lowerVibrato;
    }
    auto follow = [&]<std::size_t N>(int manual, const float(&gains)[N], float(&mixedGains)[N]) {
        if (!differ(gains, mixedGains))
            return;
        for (std::size_t d = 0; d < N; ++d) {
            if (gains[d] != mixedGains[d]) {
                moveDrawbar(manual, int(d), mixedGains[d], gains[d]);
                mixedGains[d] = gains[d];
            }
        }
    };
    follow(kUpper, upperDrawbarGain, mixed.upperGain);
    follow(kLower, lowerDrawbarGain, mixed.lowerGain);
    follow(kPedal, pedalDrawbarGain, mixed.pedalGain);
    const int32_t percussion = percussionDrawbar();
    if (percussion != mixed.percussionDrawbar) {
        movePercussion(mixed.percussionDrawbar, percussion);
        mixed.percussionDrawbar = percussion;
    }
}

void Q9AudioData::takeKeyChanges()
{
    if (playing != mixedWith.set) {
        // Wheels and levels of the old set mean nothing in the new one.
        std::fill(std::begin(wheelContacts), std::end(wheelContacts), 0);
        std::fill(std::begin(wheelUpperUnits), std::end(wheelUpperUnits), 0);
        std::fill(std::begin(wheelLowerUnits), std::end(wheelLowerUnits), 0);
        std::fill(std::begin(wheelPercUnits), std::end(wheelPercUnits), 0);
        std::fill(&mixedVelocity[0][0], &mixedVelocity[0][0] + sizeof mixedVelocity, uint8_t(0));
        std::fill(&mixedDown[0][0], &mixedDown[0][0] + std::size(mixedDown) * 2, uint64_t(0));
        upperKeysDown = 0;
        for (auto& manual : changedKeys)
            for (auto& word : manual)
                word.store(~uint64_t(0), std::memory_order_relaxed);
        touchAllWheels();
        mixedWith = currentRecipe();
    } else {
        takeSettingChanges();
    }
    const uint8_t* keys[kManuals] = {upperVelocity, lowerVelocity, pedalVelocity};
    for (int m = 0; m < kManuals; ++m) {
        for (int half = 0; half < 2; ++half) {
            // Taken before the velocities are read, so a key written meanwhile
            // is taken again at the next rebuild.
            std::atomic<uint64_t>& changed = changedKeys[m][half];
            if (changed.load(std::memory_order_relaxed) == 0)
                continue;
            for (uint64_t bits = changed.exchange(0, std::memory_order_acquire); bits != 0; bits &= bits - 1) {
                const int key = half * 64 + std::countr_zero(bits);
                const uint8_t v = velocityOf(keys[m][key]);
                if (v != mixedVelocity[m][key]) {
                    moveKeyShare(m, key, mixedVelocity[m][key], v);
                    mixedVelocity[m][key] = v;
                }
            }
        }
    }
}

void Q9AudioData::updateWheelGains()
{
    const TonewheelSet& set = *playing;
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
