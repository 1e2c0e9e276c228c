#include "Q9AudioData.h"

// The 20 ms mix ramps of volume, body and the rotary speaker's 16 pick-up
// coefficients, and the rotary speaker's switch at the silent point of a
// fade out and back in.

namespace {

// The rotor coefficients in the order of `rotorMixStep`.
constexpr float Q9AudioData::*kRotorCoefficients[16] = {
    &Q9AudioData::tap1Gain,
    &Q9AudioData::tap3Gain,
    &Q9AudioData::tap5Gain,
    &Q9AudioData::tap7Gain,
    &Q9AudioData::tap1Depth,
    &Q9AudioData::tap3Depth,
    &Q9AudioData::tap2Gain,
    &Q9AudioData::tap4Gain,
    &Q9AudioData::tap2Depth,
    &Q9AudioData::tap4Depth,
    &Q9AudioData::tap5Depth,
    &Q9AudioData::tap7Depth,
    &Q9AudioData::tap6Depth,
    &Q9AudioData::tap8Depth,
    &Q9AudioData::tap6Gain,
    &Q9AudioData::tap8Gain,
};

constexpr float kHornShare = 1.26532f;
constexpr float kDrumShare = 0.58492f;
constexpr float kFarShare = 0.4f;  // the far pick-up of each rotor side

}  // namespace

void Q9AudioData::startMixRamps()
{
    mixRampCount = int32_t(coreSamplesPerMs * 20.0f);
    // Not completed by a final assignment: at the 22.05 kHz core the 440 steps
    // stop at 99.77 % of the way, and the rest stays until the next start.
    const float r = corePeriod * 50.0f;
    volumeStep = (volumeTarget - volumeNow) * r;
    bodyStep = (bodyGain - bodyGainNow) * r;

    // The depths and far pick-ups follow the gains as they are now, not their
    // new targets: after a balance, pan or distance move they settle only at
    // the next start of the ramps.
    const float b = balance, p = pan, D = distanceFactor;
    const float targets[16] = {
        kHornShare * b * (1.0f - p),  // tap1Gain
        kHornShare * b * p,  // tap3Gain
        kDrumShare * (1.0f - b) * p,  // tap5Gain
        kDrumShare * (1.0f - b) * (1.0f - p),  // tap7Gain
        D * tap1Gain,  // tap1Depth
        D * tap3Gain,  // tap3Depth
        kFarShare * tap3Gain,  // tap2Gain
        kFarShare * tap1Gain,  // tap4Gain
        -D * tap2Gain,  // tap2Depth
        -D * tap4Gain,  // tap4Depth
        D * tap5Gain,  // tap5Depth
        D * tap7Gain,  // tap7Depth
        -D * tap6Gain,  // tap6Depth
        -D * tap8Gain,  // tap8Depth
        kFarShare * tap7Gain,  // tap6Gain
        kFarShare * tap5Gain,  // tap8Gain
    };
    for (int i = 0; i < 16; ++i)
        rotorMixStep[i] = (targets[i] - this->*kRotorCoefficients[i]) * r;
}

void Q9AudioData::mixRampStep()
{
    if (mixRampCount <= 0)
        return;
    --mixRampCount;
    volumeNow += volumeStep;
    bodyGainNow += bodyStep;
    for (int i = 0; i < 16; ++i)
        this->*kRotorCoefficients[i] += rotorMixStep[i];
    if (mixRampCount != 0 || rotorSwitch == 0)
        return;

    // The fade out has ended: change the path at silence and fade back in.
    rotorOn = 1;
    if (rotorSwitch == 2) {
        rotorOn = 0;
        hornDisplay = 0.0f;
        drumDisplay = 0.0f;
        displayHorn.store(0.0f, std::memory_order_relaxed);
        displayDrum.store(0.0f, std::memory_order_relaxed);
    }
    rotorSwitch = 0;
    volumeTarget = volume;
    startMixRamps();
}
