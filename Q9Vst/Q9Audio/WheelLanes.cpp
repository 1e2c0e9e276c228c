#include "Q9AudioData.h"

#include <algorithm>
#include <iterator>

// Where each counter's wheels lie in the playing tables: a counter whose
// waves all start within eight floats of the first (as the sets lay them out)
// is read in lanes from its first wave on. Once per set and core rate.
void Q9AudioData::layOutWheelLanes()
{
    constexpr int kCounters = TonewheelSet::kCounters;
    const TonewheelSet& set = *playing;
    const int32_t* waves = waveTable();
    int32_t first[kCounters], last[kCounters];
    std::fill(std::begin(first), std::end(first), TonewheelSet::kSampleAreaFloats);
    std::fill(std::begin(last), std::end(last), -1);
    for (int w = 0; w < TonewheelSet::kTones; ++w) {
        const int k = set.wheelCounter[w];
        first[k] = std::min(first[k], waves[w]);
        last[k] = std::max(last[k], waves[w]);
    }
    const int32_t* reload = counterReload();
    for (int k = 0; k < kCounters; ++k) {
        // A group's read reaches seven floats past its first wave at the
        // counter's highest position; it must stay inside the sample area.
        const bool fits = last[k] >= 0 && last[k] - first[k] < kLanes &&
            first[k] + reload[k] + kLanes <= TonewheelSet::kSampleAreaFloats;
        counterLanes[k] = fits ? first[k] : -1;
    }
}

// One group per counter that drives an active wheel, so that a few keys cost
// a few reads.
void Q9AudioData::arrangeWheelLanes()
{
    int32_t groupOf[TonewheelSet::kCounters];
    std::fill(std::begin(groupOf), std::end(groupOf), -1);
    laneGroups = 0;
    looseCount = 0;
    for (int i = 0; i <= activeLast; ++i) {
        const int k = activeCounter[i];
        if (counterLanes[k] < 0) {
            looseWheels[looseCount++] = i;
            continue;
        }
        int g = groupOf[k];
        if (g < 0) {
            g = groupOf[k] = laneGroups++;
            laneCounter[g] = k;
            laneStart[g] = counterLanes[k];
            std::fill(std::begin(laneVibGain[g]), std::end(laneVibGain[g]), 0.0f);
            std::fill(std::begin(laneDryGain[g]), std::end(laneDryGain[g]), 0.0f);
            std::fill(std::begin(lanePercGain[g]), std::end(lanePercGain[g]), 0.0f);
        }
        const int lane = activeWave[i] - laneStart[g];
        laneVibGain[g][lane] += activeVibGain[i];
        laneDryGain[g][lane] += activeDryGain[i];
        lanePercGain[g][lane] += activePercGain[i];
    }
}
