#include "Q9AudioData.h"

#include <algorithm>
#include <iterator>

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

// Interpolation weights of the newest and the previous core sample for each
// host sample within a core sample, for the factors 1, 2 and 4. Unused
// phases repeat the pattern, so a phase left over from a higher factor
// still reads a sensible pair.
constexpr float kWeightNew[3][4] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {0.25f, 0.75f, 0.25f, 0.75f}, {0.101f, 0.3388f, 0.6612f, 0.899f}};
constexpr float kWeightOld[3][4] = {
    {0.0f, 0.0f, 0.0f, 0.0f}, {0.75f, 0.25f, 0.75f, 0.25f}, {0.899f, 0.6612f, 0.3388f, 0.101f}};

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
    const int weights = row->factor == 1 ? 0 : row->factor == 2 ? 1 : 2;
    for (int i = 0; i < 4; ++i) {
        upWeightNew[i] = kWeightNew[weights][i];
        upWeightOld[i] = kWeightOld[weights][i];
    }
    upsampleInverse = 1.0f / float(row->factor);
    upsampleMask = row->factor - 1;

    hostSamplesPerMs = rate * 0.001f;
    coreSamplesPerMs = hostSamplesPerMs / float(row->factor);
    hostPeriod = 0.001f / hostSamplesPerMs;
    corePeriod = 0.001f / coreSamplesPerMs;
    hostAngularStep = 6.283f * hostPeriod;
    coreAngularStep = 6.283f * corePeriod;
    clickEmphasis = 0.25f * coreSamplesPerMs;
    vibEmphasis = 0.0794f * coreSamplesPerMs;
    scannerStep = 1.001f / float(int32_t(coreSamplesPerMs * 9.078941395433294f + 0.5f));
    buildScannerTaps(vibratoDepth, coreSamplesPerMs);
    outputFilterCoef = noteFrequency(50.0f) * coreAngularStep;
    percFilterCoef = noteFrequency(72.0f) * coreAngularStep;
    svfCoefficients(71.0f, 0.26f, bodyF, bodyQ);
    drive.stateCoef = noteFrequency(90.0f) * hostAngularStep;
    drive.scaleCurve();
    svfCoefficients(brightNote, 0.63f, brightF, brightQ);
    rotor.tune(*this);
    updatePercussionRate();
    return true;
}

void Q9AudioData::resetForSuspend()
{
    const int32_t* reload = counterReload();
    for (int k = 0; k < TonewheelSet::kCounters; ++k)
        counters[k] = reload[k];
    clickRemaining = 0;
    noiseState = 1;
    clickPrevNoise = 0.0f;
    vibPrev = 0.0f;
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
    // The gain ramp ends at its target; stepping there could take for ever,
    // a step below the gain's precision leaving it where it is.
    if (outputGainStep != 0.0f) {
        outputGainNow = outputGainTarget;
        outputGainStep = 0.0f;
    }
    // No key is down, so the percussion stands recharged, as after a rest:
    // else the first chord would lack it.
    percEnvelope = percussionLevel;
}

void Q9AudioData::clearSignalStates()
{
    coreOut = corePrevOut = 0.0f;
    vibPrev = 0.0f;
    std::fill(std::begin(scannerRing), std::end(scannerRing), 0.0f);
    percFilterState = 0.0f;
    outputFilterState = 0.0f;
    bodyBand = bodyLow = 0.0f;
    drive.clear();
    brightBand = brightLow = 0.0f;
    rotor.clearSignals();
}

void Q9AudioData::updatePercussionRate()
{
    percRate = expLookup(1200.0f + 9.96578428466f * (60.0f - percussionDecay)) * corePeriod;
}
