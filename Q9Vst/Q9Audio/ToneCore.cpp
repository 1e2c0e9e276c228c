#include "Q9AudioData.h"

#include <algorithm>
#include <cstring>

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

// Four wheels at a time, in the lanes of one vector register per bus (a
// vector type both our compilers know), so that the sum over up to 91
// wheels neither waits on one addition after the other nor leaves registers.
using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
constexpr int kLanes = 4;

Lanes lanesAt(const float* values)
{
    Lanes lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

float total(Lanes lanes)
{
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

}  // namespace

// One sample of every active wheel, summed into the vibrato, dry and
// percussion buses with its three gains.
void Q9AudioData::mixBuses(float& vib, float& dry, float& perc) const
{
    const float* samples = playing->sampleArea;
    auto sample = [&](int i) { return samples[activeWave[i] + counters[activeCounter[i]]]; };
    const int count = activeLast + 1;
    Lanes v = {}, d = {}, p = {};
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const Lanes s = {sample(i), sample(i + 1), sample(i + 2), sample(i + 3)};
        v += lanesAt(activeVibGain + i) * s;
        d += lanesAt(activeDryGain + i) * s;
        p += lanesAt(activePercGain + i) * s;
    }
    vib = total(v);
    dry = total(d);
    perc = total(p);
    for (; i < count; ++i) {
        const float s = sample(i);
        vib += activeVibGain[i] * s;
        dry += activeDryGain[i] * s;
        perc += activePercGain[i] * s;
    }
}

void Q9AudioData::coreStep()
{
    const int32_t* reload = counterReload();
    for (int k = 0; k < TonewheelSet::kCounters; ++k) {
        const int32_t c = counters[k] - TonewheelSet::kCounterStep;
        counters[k] = c < 0 ? reload[k] : c;
    }

    float vib, dry, perc;
    mixBuses(vib, dry, perc);

    if (clickRemaining > 0) {
        --clickRemaining;
        const uint32_t x = noiseState;
        noiseState = (x >> 1) | (((x ^ (x >> 5) ^ (x >> 13)) & 1u) << 31);
        const float n = float(noiseState & 1u) - 0.5f;
        // The first difference makes the noise bright before the output low-pass.
        const float y = n + (n - clickPrevNoise) * clickEmphasis;
        clickPrevNoise = n;
        vib += y * clickVibGain;
        dry += y * clickDryGain;
        perc += y * clickPercGain;
    }

    percEnvelope += (percTarget - percEnvelope) * percRate;
    const float percOut = perc * percEnvelope - percFilterState;  // high-passed
    percFilterState += percFilterCoef * percOut;

    const float core = scanVibrato(vib) + dry + percOut;
    if (advanceGlide())
        glideEnd();

    outputFilterState += (core - outputFilterState) * outputFilterCoef;
    outputGainRampStep();
    driveNormRampStep();
    mixRampStep();
    corePrevOut = coreOut;
    coreOut = outputFilterState * outputGainNow;
}

void Q9AudioData::outputGainRampStep()
{
    if (outputGainStep == 0.0f)
        return;
    outputGainNow += outputGainStep;
    if ((outputGainNow - outputGainTarget) * outputGainStep > 0.0f) {
        outputGainNow = outputGainTarget;
        outputGainStep = 0.0f;
    }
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
    if (rotorOn != 0)
        rotorMotion();
    driveGlideEnd();
    if (--meterCountdown <= 0) {
        meterCountdown = 10;
        publishDisplays();
    }
}
