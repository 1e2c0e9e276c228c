#include "Q9AudioData.h"

#include <algorithm>
#include <iterator>

namespace {

uint8_t velocityOf(const uint8_t& key)
{
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(key)).load(std::memory_order_relaxed);
}

template <std::size_t N> void clearKeys(uint8_t (&keys)[N])
{
    for (uint8_t& key : keys)
        std::atomic_ref<uint8_t>(key).store(0, std::memory_order_relaxed);
}

}  // namespace

void Q9AudioData::rebuildIfDirty()
{
    if (mixDirty.load(std::memory_order_relaxed) != 0)
        rebuildWheelMix();
}

void Q9AudioData::rebuildWheelMix()
{
    // Cleared before the inputs are read, so a key written meanwhile marks the
    // mix dirty again instead of being lost.
    mixDirty.exchange(0, std::memory_order_acquire);
    const TonewheelSet& set = *playing;
    const int32_t* waves = waveTable();
    activeLast = -1;
    std::fill(std::begin(wheelContacts), std::end(wheelContacts), 0);
    std::fill(std::begin(wheelUpperSum), std::end(wheelUpperSum), 0.0f);
    std::fill(std::begin(wheelLowerSum), std::end(wheelLowerSum), 0.0f);
    std::fill(std::begin(wheelPercSum), std::end(wheelPercSum), 0.0f);
    upperKeysDown = 0;

    for (int k = 0; k < TonewheelSet::kKeys; ++k) {
        if (const float v = velocityOf(upperVelocity[k])) {
            ++upperKeysDown;
            for (int d = 0; d < TonewheelSet::kManualDrawbars; ++d) {
                const int32_t w = set.manualKeyWheel[d][k];
                const float level = set.manualKeyLevel[d][k];
                ++wheelContacts[w];
                wheelUpperSum[w] += level * upperDrawbarGain[d] * v;
                if (d == percussionHarmonic && percussionOn != 0)
                    wheelPercSum[w] += v * level;
            }
        }
        if (const float v = velocityOf(lowerVelocity[k])) {
            for (int d = 0; d < TonewheelSet::kManualDrawbars; ++d) {
                const int32_t w = set.manualKeyWheel[d][k];
                ++wheelContacts[w];
                wheelLowerSum[w] += set.manualKeyLevel[d][k] * lowerDrawbarGain[d] * v;
            }
        }
        // The pedal shares the lower manual's sum, and so its vibrato switch.
        if (const float v = velocityOf(pedalVelocity[k])) {
            for (int d = 0; d < TonewheelSet::kPedalDrawbars; ++d) {
                const int32_t w = set.pedalKeyWheel[d][k];
                ++wheelContacts[w];
                wheelLowerSum[w] += set.pedalKeyLevel[d][k] * pedalDrawbarGain[d] * v;
            }
        }
    }

    for (int w = 0; w < TonewheelSet::kTones; ++w) {
        const float upper = wheelUpperSum[w];
        const float lower = wheelLowerSum[w];
        if (upper + lower + wheelPercSum[w] == 0.0f)
            continue;
        // More contacts on one wheel lower each one's share.
        const float load = set.wheelLoad[w] / (float(wheelContacts[w] - 1) + set.wheelLoad[w]);
        const int i = ++activeLast;
        activeVibGain[i] = (upperVibrato * upper + lowerVibrato * lower) * load;
        activeDryGain[i] = ((1.0f - upperVibrato) * upper + (1.0f - lowerVibrato) * lower) * load;
        activePercGain[i] = wheelPercSum[w] * load;
        activeCounter[i] = set.wheelCounter[w];
        activeWave[i] = waves[w];
        // At most `maxTones` + 1 entries, the lowest-numbered sounding wheels
        // (the limit is set on the GUI thread: the tones menu, the host chunk).
        if (i >= std::atomic_ref<int32_t>(maxTones).load(std::memory_order_relaxed))
            break;
    }
    arrangeWheelLanes();
    // The percussion recharges only while no upper key is down.
    percTarget = upperKeysDown == 0 ? percussionLevel : 0.0f;
}

void Q9AudioData::allNotesOff()
{
    clearKeys(upperVelocity);
    clearKeys(lowerVelocity);
    clearKeys(pedalVelocity);
    clearKeys(upperHeld);
    clearKeys(lowerHeld);
    clearKeys(pedalHeld);
    for (int32_t* hold : {&upperHold, &lowerHold, &pedalHold})
        std::atomic_ref<int32_t>(*hold).store(0, std::memory_order_relaxed);
    markMixDirty();
}
