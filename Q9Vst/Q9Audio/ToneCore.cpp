#include "Q9AudioData.h"

#include "EffectConstants.h"

namespace {

constexpr float kEnvelopeFloor = 0.0001f;

}  // namespace

void Q9AudioData::glideEnd()
{
    if (percEnvelope < kEnvelopeFloor)
        percEnvelope = 0.0f;
    snapToZero(percFilterState);
    output.glideEnd();
    if (rotor.on != 0)
        rotorMotion();
    drive.glideEnd();
    if (--meterCountdown <= 0) {
        meterCountdown = 10;
        publishDisplays();
    }
}
