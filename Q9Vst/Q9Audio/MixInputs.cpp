#include "Q9AudioData.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>

// What the tone core's sums are brought up to: the keys written since they
// took them, the drawbars, the percussion and the vibrato switches.

namespace {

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

}  // namespace

int32_t Q9AudioData::percussionDrawbar() const
{
    const int32_t drawbar = transients.percussionHarmonic;
    const bool harmonic = drawbar >= 0 && drawbar < TonewheelSet::kManualDrawbars;
    return transients.percussionOn != 0 && harmonic ? drawbar : -1;
}

ToneCore::MixRecipe Q9AudioData::currentRecipe() const
{
    ToneCore::MixRecipe r;
    r.set = playing;
    std::copy(std::begin(upperDrawbarGain), std::end(upperDrawbarGain), r.upperGain);
    std::copy(std::begin(lowerDrawbarGain), std::end(lowerDrawbarGain), r.lowerGain);
    std::copy(std::begin(pedalDrawbarGain), std::end(pedalDrawbarGain), r.pedalGain);
    r.percussionDrawbar = percussionDrawbar();
    r.upperVibrato = upperVibrato;
    r.lowerVibrato = lowerVibrato;
    return r;
}

// Most rebuilds come after notes and find every setting as it was: each
// manual's drawbars are compared side by side before any is looked at alone.
void Q9AudioData::takeSettingChanges()
{
    ToneCore::MixRecipe& mixed = tone.mixedWith;
    if (upperVibrato != mixed.upperVibrato || lowerVibrato != mixed.lowerVibrato) {
        tone.touchAllWheels();
        mixed.upperVibrato = upperVibrato;
        mixed.lowerVibrato = lowerVibrato;
    }
    auto follow = [&]<std::size_t N>(int manual, const float(&gains)[N], float(&mixedGains)[N]) {
        if (!differ(gains, mixedGains))
            return;
        for (std::size_t d = 0; d < N; ++d) {
            if (gains[d] != mixedGains[d]) {
                tone.moveDrawbar(*playing, manual, int(d), mixedGains[d], gains[d]);
                mixedGains[d] = gains[d];
            }
        }
    };
    follow(kUpper, upperDrawbarGain, mixed.upperGain);
    follow(kLower, lowerDrawbarGain, mixed.lowerGain);
    follow(kPedal, pedalDrawbarGain, mixed.pedalGain);
    const int32_t percussion = percussionDrawbar();
    if (percussion != mixed.percussionDrawbar) {
        tone.movePercussion(*playing, mixed.percussionDrawbar, percussion);
        mixed.percussionDrawbar = percussion;
    }
}

void Q9AudioData::takeKeyChanges()
{
    if (playing != tone.mixedWith.set) {
        // Wheels and levels of the old set mean nothing in the new one.
        for (auto& manual : changedKeys)
            for (auto& word : manual)
                word.store(~uint64_t(0), std::memory_order_relaxed);
        tone.clearSums(currentRecipe());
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
                uint8_t& mixed = tone.mixedVelocity[m][key];
                if (v != mixed) {
                    tone.moveKeyShare(*playing, m, key, mixed, v);
                    mixed = v;
                }
            }
        }
    }
}
