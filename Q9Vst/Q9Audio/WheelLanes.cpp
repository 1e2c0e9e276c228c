#include "Q9AudioData.h"

#include <algorithm>
#include <iterator>

// Groups the active wheels by counter for the tone generation's reads of
// eight neighbouring samples (see `laneStart`). Runs after every change of
// the mix, so twice over the list and no more.
void Q9AudioData::arrangeWheelLanes()
{
    constexpr int kCounters = TonewheelSet::kCounters;
    int32_t first[kCounters], last[kCounters];
    std::fill(std::begin(first), std::end(first), TonewheelSet::kSampleAreaFloats);
    std::fill(std::begin(last), std::end(last), -1);
    for (int i = 0; i <= activeLast; ++i) {
        const int k = activeCounter[i];
        first[k] = std::min(first[k], activeWave[i]);
        last[k] = std::max(last[k], activeWave[i]);
    }

    const int32_t* reload = counterReload();
    int32_t groupOf[kCounters];
    laneGroups = 0;
    for (int k = 0; k < kCounters; ++k) {
        // A group's read reaches seven floats past its first wave at the
        // counter's highest position; it must stay inside the sample area.
        const bool fits = last[k] >= 0 && last[k] - first[k] < kLanes &&
            first[k] + reload[k] + kLanes <= TonewheelSet::kSampleAreaFloats;
        groupOf[k] = fits ? laneGroups++ : -1;
        if (!fits)
            continue;
        const int g = groupOf[k];
        laneCounter[g] = k;
        laneStart[g] = first[k];
        std::fill(std::begin(laneVibGain[g]), std::end(laneVibGain[g]), 0.0f);
        std::fill(std::begin(laneDryGain[g]), std::end(laneDryGain[g]), 0.0f);
        std::fill(std::begin(lanePercGain[g]), std::end(lanePercGain[g]), 0.0f);
    }

    looseCount = 0;
    for (int i = 0; i <= activeLast; ++i) {
        const int k = activeCounter[i];
        const int g = groupOf[k];
        if (g < 0) {
            looseWheels[looseCount++] = i;
            continue;
        }
        const int lane = activeWave[i] - first[k];
        laneVibGain[g][lane] += activeVibGain[i];
        laneDryGain[g][lane] += activeDryGain[i];
        lanePercGain[g][lane] += activePercGain[i];
    }
}
