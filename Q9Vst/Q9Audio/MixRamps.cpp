#include "Q9AudioData.h"

// The 20 ms mix ramps of volume, body and the rotary speaker's pick-up gains
// and depths, and the rotary speaker's switch at the silent point of a
// fade out and back in.

void Q9AudioData::startMixRamps()
{
    mixRampCount = int32_t(coreSamplesPerMs * 20.0f);
    // Not completed by a final assignment: at the 22.05 kHz core the 440 steps
    // stop at 99.77 % of the way, and the rest stays until the next start.
    const float r = corePeriod * 50.0f;
    output.startMixRamp(r);
    rotor.startMixRamp(r);
}

void Q9AudioData::mixRampStep()
{
    if (mixRampCount <= 0)
        return;
    --mixRampCount;
    output.mixRampStep();
    rotor.mixRampStep();
    if (mixRampCount != 0 || rotor.switching == 0)
        return;

    // The fade out has ended: change the path at silence and fade back in.
    rotor.on = 1;
    if (rotor.switching == 2) {
        rotor.on = 0;
        rotor.horn.display = 0.0f;
        rotor.drum.display = 0.0f;
        displayHorn.store(0.0f, std::memory_order_relaxed);
        displayDrum.store(0.0f, std::memory_order_relaxed);
    }
    rotor.switching = 0;
    output.volumeTarget = output.volume;
    startMixRamps();
}
