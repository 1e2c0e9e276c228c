/*
 * Publishes the drive meter and, while the rotor is on, horn and drum positions into relaxed
 * atomics.
 */
#include "Q9AudioData.h"

#include <algorithm>

void Q9AudioData::publishDisplays()
{
    // The clamp is written back, so the displayed drive never exceeds 60 x 0.018 = 1.08.
    drive.meter = std::min(drive.meter, 0.018f);
    displayDrive.store(60.0f * drive.meter, std::memory_order_relaxed);
    if (rotor.on == 0)
        return;
    displayHorn.store(0.5f - 0.8f * rotor.horn.display, std::memory_order_relaxed);
    displayDrum.store(0.5f - 0.8f * rotor.drum.display, std::memory_order_relaxed);
}
