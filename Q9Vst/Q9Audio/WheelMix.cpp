#include "Q9AudioData.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace {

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
    takeKeyChanges();
    // At most `maxTones` + 1 entries, the lowest-numbered sounding wheels
    // (the limit is set on the GUI thread: the tones menu, the host chunk).
    const int32_t most = std::atomic_ref<int32_t>(maxTones).load(std::memory_order_relaxed);
    tone.mixTouchedWheels(*playing, waveTable(), most);
    // The percussion recharges only while no upper key is down.
    transients.percTarget = tone.upperKeysDown == 0 ? transients.percussionLevel : 0.0f;
}

void ToneCore::mixTouchedWheels(const TonewheelSet& set, const int32_t* waves, int32_t most)
{
    const uint64_t touched[2] = {touchedWheels[0], touchedWheels[1]};
    updateWheelGains(set);
    // Most events leave the same wheels sounding (a drawbar moved, a key
    // whose wheels others already drive): while the list holds every one of
    // them, each keeps its place and only the touched ones take their new
    // gains, and the lanes keep the counters these wheels drive.
    const bool listWhole = listedWheels[0] == soundingWheels[0] && listedWheels[1] == soundingWheels[1] &&
        activeLast + 1 == listedCount && listedCount <= most + 1;
    if (!listWhole) {
        listSoundingWheels(set, waves, most, touched);
    } else if ((touched[0] | touched[1]) != 0 && !updateListedGains(set, touched)) {
        arrangeLanes();
        lanesWhole = true;
    }
}

void ToneCore::listSoundingWheels(
    const TonewheelSet& set, const int32_t* waves, int32_t most, const uint64_t (&touched)[2])
{
    activeLast = -1;
    uint32_t soundingCounters = 0;
    bool cut = false;
    for (int half = 0; half < 2; ++half) {
        for (uint64_t bits = soundingWheels[half]; bits != 0; bits &= bits - 1) {
            if (activeLast >= most) {
                cut = true;
                break;
            }
            const int w = half * 64 + std::countr_zero(bits);
            const int i = wheelPlace[w] = ++activeLast;
            activeVibGain[i] = wheelVibGain[w];
            activeDryGain[i] = wheelDryGain[w];
            activePercGain[i] = wheelPercGain[w];
            activeCounter[i] = set.wheelCounter[w];
            activeWave[i] = waves[w];
            if (counterLanes[activeCounter[i]] >= 0)
                soundingCounters |= 1u << activeCounter[i];
        }
    }
    if (cut || !updateTouchedLanes(set, touched, soundingCounters)) {
        arrangeLanes();
        lanesWhole = !cut;
    }
    listedWheels[0] = soundingWheels[0];
    listedWheels[1] = soundingWheels[1];
    listedCount = cut ? -1 : activeLast + 1;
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
    for (auto& manual : changedKeys)
        for (auto& word : manual)
            word.store(~uint64_t(0), std::memory_order_release);
    markMixDirty();
}
