#include "Q9AudioData.h"

namespace {

struct HostRate {
    float hz;
    CoreRate core;
    int32_t factor;
};

constexpr HostRate kRates[] = {
    {22050.0f, CoreRate::k22050, 1},
    {24000.0f, CoreRate::k24000, 1},
    {44100.0f, CoreRate::k22050, 2},
    {48000.0f, CoreRate::k24000, 2},
    {88200.0f, CoreRate::k22050, 4},
    {96000.0f, CoreRate::k24000, 4},
};
constexpr float kRateTolerance = 5.0f;  // Hz either side, open interval

const HostRate* findRate(float rate)
{
    for (const HostRate& r : kRates)
        if (rate > r.hz - kRateTolerance && rate < r.hz + kRateTolerance)
            return &r;
    return nullptr;
}

}  // namespace

bool Q9AudioData::supportsHostRate(float rate)
{
    return findRate(rate) != nullptr;
}

bool Q9AudioData::setHostRate(float rate)
{
    const HostRate* row = findRate(rate);
    if (row == nullptr)
        return false;
    coreRate.store(row->core, std::memory_order_relaxed);
    upsampleInverse = 1.0f / float(row->factor);
    upsampleMask = row->factor - 1;

    hostSamplesPerMs = rate * 0.001f;
    coreSamplesPerMs = hostSamplesPerMs / float(row->factor);
    hostPeriod = 0.001f / hostSamplesPerMs;
    corePeriod = 0.001f / coreSamplesPerMs;
    hostAngularStep = 6.283f * hostPeriod;
    coreAngularStep = 6.283f * corePeriod;
    scanner.tune(tonewheelSet(), coreSamplesPerMs);
    output.tune(*this, row->factor);
    transients.tune(*this);
    drive.stateCoef = noteFrequency(90.0f) * hostAngularStep;
    drive.scaleCurve();
    rotor.tune(*this);
    return true;
}

void Q9AudioData::resetForSuspend()
{
    tone.restartCounters(counterReload());
    corePrevOut = 0.0f;
    coreOut = 0.0f;
    upsamplePhase = 0;
    rotor.resetPhases();
    clearSignalStates();
    // Nothing sounds yet, so the ramps the first program started end at
    // once. The overdrive's normalisation starts near the pole of its curve,
    // and notes struck during its ramp would come out some 40 dB too loud;
    // the mix starts from the engine's own volume, and with the rotary
    // speaker on it would first fade the plain path out and the speaker in,
    // so that a chord struck at once came out 12 dB loud, then dropped out.
    if (drive.normCount > 0) {
        drive.normCount = 1;
        drive.normRampStep(*this);
    }
    while (mixRampCount > 0)
        mixRampStep();
    // The gain ramp ends at its target.
    output.endGainRamp();
    transients.resetForSuspend();
}

void Q9AudioData::clearSignalStates()
{
    coreOut = corePrevOut = 0.0f;
    scanner.clearSignals();
    transients.clearSignals();
    output.clearSignals();
    drive.clear();
    rotor.clearSignals();
}
