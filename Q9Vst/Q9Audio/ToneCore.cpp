/*
 * Prepares the tone core for a new set or rate and empties its key sums. `adopt` restarts the
 * counters, drops the active list and lays out lanes; `clearSums` zeroes every sum and key record
 * and touches every wheel, so the next mix rebuilds all gains.
 */
#include "ToneCore.h"

#include <algorithm>
#include <iterator>

void ToneCore::adopt(const TonewheelSet& set, const int32_t* waves, const int32_t* reload)
{
    restartCounters(reload);
    // -1 means no wheel is listed until the list is made anew.
    activeLast = -1;
    layOutLanes(set, waves, reload);
}

void ToneCore::restartCounters(const int32_t* reload)
{
    for (int k = 0; k < TonewheelSet::kCounters; ++k)
        counters[k] = reload[k];
}

void ToneCore::clearSums(const MixRecipe& recipe)
{
    std::fill(std::begin(wheelContacts), std::end(wheelContacts), 0);
    std::fill(std::begin(wheelUpperUnits), std::end(wheelUpperUnits), 0);
    std::fill(std::begin(wheelLowerUnits), std::end(wheelLowerUnits), 0);
    std::fill(std::begin(wheelPercUnits), std::end(wheelPercUnits), 0);
    // Counting by `sizeof` works because each element is one byte.
    std::fill(&mixedVelocity[0][0], &mixedVelocity[0][0] + sizeof mixedVelocity, uint8_t(0));
    std::fill(&mixedDown[0][0], &mixedDown[0][0] + std::size(mixedDown) * 2, uint64_t(0));
    upperKeysDown = 0;
    touchAllWheels();
    mixedWith = recipe;
}
