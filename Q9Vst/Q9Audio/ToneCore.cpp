#include "Q9AudioData.h"

#include <algorithm>

#include "ToneStages.h"

namespace {

// States whose square falls below this are set to 0 at a glide end, before
// they can drift into denormal numbers.
constexpr float kStateFloor = 1e-7f;
constexpr float kEnvelopeFloor = 0.0001f;

void snapToZero(float& state)
{
    if (state * state < kStateFloor)
        state = 0.0f;
}

}  // namespace

void Q9AudioData::outputGainRampStep()
{
    if (outputGainStep != 0.0f)
        q9tone::rampOutputGain(outputGainNow, outputGainStep, outputGainTarget);
}

// Its own count: Express and Body restart the gain ramp, and the
// normalisation input must never run on past its target towards the pole
// at 0 of 1 / (2 (1 - e^(-x/2))).
void Q9AudioData::driveNormRampStep()
{
    if (driveNormCount <= 0)
        return;
    driveNormInput = --driveNormCount == 0 ? driveNormTarget : driveNormInput + driveNormStep;
    driveNorm = 1.0f / (2.0f - expLookup(1260.0f - 43.2808512f * driveNormInput));
}

void Q9AudioData::startDriveNormRamp()
{
    driveNormCount = std::max(int32_t(coreSamplesPerMs * 10.0f + 0.5f), int32_t(1));
    driveNormStep = (driveNormTarget - driveNormInput) / float(driveNormCount);
}

void Q9AudioData::glideEnd()
{
    if (percEnvelope < kEnvelopeFloor)
        percEnvelope = 0.0f;
    snapToZero(percFilterState);
    snapToZero(outputFilterState);
    if (rotor.on != 0)
        rotorMotion();
    driveGlideEnd();
    if (--meterCountdown <= 0) {
        meterCountdown = 10;
        publishDisplays();
    }
}
