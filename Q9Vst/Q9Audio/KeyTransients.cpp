#include "KeyTransients.h"

#include "EffectConstants.h"
#include "Q9AudioData.h"

// The key click's and the percussion's setup and slow work (their core steps
// are in KeyTransientFrames.h).

namespace {

constexpr float kEnvelopeFloor = 0.0001f;

}  // namespace

void KeyTransients::tune(const Q9AudioData& engine)
{
    clickEmphasis = 0.25f * engine.coreSamplesPerMs;
    percFilterCoef = engine.noteFrequency(72.0f) * engine.coreAngularStep;
    updatePercussionRate(engine);
}

void KeyTransients::updatePercussionRate(const Q9AudioData& engine)
{
    percRate = engine.expLookup(1200.0f + 9.96578428466f * (60.0f - percussionDecay)) * engine.corePeriod;
}

void KeyTransients::resetForSuspend()
{
    clickRemaining = 0;
    noiseState = 1;
    clickPrevNoise = 0.0f;
    // No key is down, so the percussion stands recharged, as after a rest:
    // else the first chord would lack it.
    percEnvelope = percussionLevel;
}

void KeyTransients::glideEnd()
{
    if (percEnvelope < kEnvelopeFloor)
        percEnvelope = 0.0f;
    snapToZero(percFilterState);
}

void KeyTransients::clearSignals()
{
    percFilterState = 0.0f;
}
