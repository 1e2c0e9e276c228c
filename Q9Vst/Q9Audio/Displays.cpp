#include "Q9AudioData.h"

#include <algorithm>

void Q9AudioData::publishDisplays()
{
    driveMeter = std::min(driveMeter, 0.018f);
    displayDrive.store(60.0f * driveMeter, std::memory_order_relaxed);
    if (rotor.on == 0)
        return;
    displayHorn.store(0.5f - 0.8f * rotor.horn.display, std::memory_order_relaxed);
    displayDrum.store(0.5f - 0.8f * rotor.drum.display, std::memory_order_relaxed);
}
