#include "ToneCore.h"

#include <algorithm>
#include <bit>
#include <iterator>

// Where each counter's wheels lie in the playing tables: a counter whose
// waves all start within eight floats of the first (as the sets lay them out)
// is read in lanes from its first wave on. Once per set and core rate.
void ToneCore::layOutLanes(const TonewheelSet& set, const int32_t* waves, const int32_t* reload)
{
    constexpr int kCounters = TonewheelSet::kCounters;
    int32_t first[kCounters], last[kCounters];
    std::fill(std::begin(first), std::end(first), TonewheelSet::kSampleAreaFloats);
    std::fill(std::begin(last), std::end(last), -1);
    for (int w = 0; w < TonewheelSet::kTones; ++w) {
        const int k = set.wheelCounter[w];
        first[k] = std::min(first[k], waves[w]);
        last[k] = std::max(last[k], waves[w]);
    }
    for (int k = 0; k < kCounters; ++k) {
        // A group's read reaches seven floats past its first wave at the
        // counter's highest position; it must stay inside the sample area.
        const bool fits = last[k] >= 0 && last[k] - first[k] < kLanes &&
            first[k] + reload[k] + kLanes <= TonewheelSet::kSampleAreaFloats;
        counterLanes[k] = fits ? first[k] : -1;
    }
    uint32_t taken[kCounters] = {};
    lanesUnique = true;
    for (int w = 0; w < TonewheelSet::kTones; ++w) {
        const int k = set.wheelCounter[w];
        wheelLane[w] = counterLanes[k] < 0 ? -1 : waves[w] - counterLanes[k];
        if (wheelLane[w] >= 0) {
            lanesUnique = lanesUnique && (taken[k] & (1u << wheelLane[w])) == 0;
            taken[k] |= 1u << wheelLane[w];
        }
    }
    lanesWhole = false;
}

// One group per counter that drives an active wheel, so that a few keys cost
// a few reads.
void ToneCore::arrangeLanes()
{
    uint32_t used = 0;
    for (int i = 0; i <= activeLast; ++i)
        if (counterLanes[activeCounter[i]] >= 0)
            used |= 1u << activeCounter[i];
    laneGroups = 0;
    for (int k = 0; k < TonewheelSet::kCounters; ++k) {
        laneGroupOf[k] = -1;
        if ((used & (1u << k)) == 0)
            continue;
        const int g = laneGroupOf[k] = laneGroups++;
        laneCounter[g] = k;
        laneStart[g] = counterLanes[k];
        std::fill(std::begin(laneVibGain[g]), std::end(laneVibGain[g]), 0.0f);
        std::fill(std::begin(laneDryGain[g]), std::end(laneDryGain[g]), 0.0f);
        std::fill(std::begin(lanePercGain[g]), std::end(lanePercGain[g]), 0.0f);
    }
    laneCountersUsed = used;
    // A list made by hand need not be the sounding wheels.
    lanesWhole = false;
    looseCount = 0;
    for (int i = 0; i <= activeLast; ++i) {
        const int g = laneGroupOf[activeCounter[i]];
        if (g < 0) {
            looseWheels[looseCount++] = i;
            continue;
        }
        const int lane = activeWave[i] - laneStart[g];
        laneVibGain[g][lane] += activeVibGain[i];
        laneDryGain[g][lane] += activeDryGain[i];
        lanePercGain[g][lane] += activePercGain[i];
    }
}

bool ToneCore::lanesFollowWheels(uint32_t soundingCounters) const
{
    return lanesWhole && lanesUnique && looseCount == 0 && soundingCounters == laneCountersUsed;
}

bool ToneCore::writeLane(const TonewheelSet& set, int w, bool sounding)
{
    const int g = laneGroupOf[set.wheelCounter[w]];
    if (g < 0)
        return !sounding;
    const int lane = wheelLane[w];
    laneVibGain[g][lane] = sounding ? wheelVibGain[w] : 0.0f;
    laneDryGain[g][lane] = sounding ? wheelDryGain[w] : 0.0f;
    lanePercGain[g][lane] = sounding ? wheelPercGain[w] : 0.0f;
    return true;
}

bool ToneCore::updateTouchedLanes(const TonewheelSet& set, const uint64_t (&touched)[2], uint32_t soundingCounters)
{
    if (!lanesFollowWheels(soundingCounters))
        return false;
    for (int half = 0; half < 2; ++half) {
        for (uint64_t bits = touched[half]; bits != 0; bits &= bits - 1) {
            const int w = half * 64 + std::countr_zero(bits);
            if (!writeLane(set, w, (soundingWheels[half] >> (w % 64) & 1) != 0))
                return false;
        }
    }
    return true;
}

bool ToneCore::updateListedGains(const TonewheelSet& set, const uint64_t (&touched)[2])
{
    // The list and the lanes in one pass over the touched wheels; once a lane
    // cannot follow, only the list is written, for the lanes to be arranged
    // from it.
    bool lanes = lanesFollowWheels(laneCountersUsed);
    for (int half = 0; half < 2; ++half) {
        for (uint64_t bits = touched[half]; bits != 0; bits &= bits - 1) {
            const int w = half * 64 + std::countr_zero(bits);
            const bool sounding = (soundingWheels[half] >> (w % 64) & 1) != 0;
            if (sounding) {
                const int i = wheelPlace[w];
                activeVibGain[i] = wheelVibGain[w];
                activeDryGain[i] = wheelDryGain[w];
                activePercGain[i] = wheelPercGain[w];
            }
            lanes = lanes && writeLane(set, w, sounding);
        }
    }
    return lanes;
}
