#include "Q9AudioData.h"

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

void Q9AudioData::glideEnd()
{
    if (percEnvelope < kEnvelopeFloor)
        percEnvelope = 0.0f;
    snapToZero(percFilterState);
    snapToZero(outputFilterState);
    if (rotor.on != 0)
        rotorMotion();
    drive.glideEnd();
    if (--meterCountdown <= 0) {
        meterCountdown = 10;
        publishDisplays();
    }
}
