#include "ReferenceEngine.h"

#include <algorithm>
#include <cstring>

#include "EffectConstants.h"
#include "Q9AudioData.h"

namespace {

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

void mixBuses(const Q9AudioData& e, float& vib, float& dry, float& perc)
{
    const float* samples = e.playingSet().sampleArea;
    auto sample = [&](int i) { return samples[e.activeWave[i] + e.counters[e.activeCounter[i]]]; };
    const int count = e.activeLast + 1;
    Lanes v = {}, d = {}, p = {};
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const Lanes s = {sample(i), sample(i + 1), sample(i + 2), sample(i + 3)};
        v += lanesAt(e.activeVibGain + i) * s;
        d += lanesAt(e.activeDryGain + i) * s;
        p += lanesAt(e.activePercGain + i) * s;
    }
    vib = total(v);
    dry = total(d);
    perc = total(p);
    for (; i < count; ++i) {
        const float s = sample(i);
        vib += e.activeVibGain[i] * s;
        dry += e.activeDryGain[i] * s;
        perc += e.activePercGain[i] * s;
    }
}

float scanVibrato(Q9AudioData& e, float vibratoBus)
{
    const float lifted = vibratoBus + (vibratoBus - e.vibPrev) * e.vibEmphasis;
    e.vibPrev = vibratoBus;
    e.scannerRing[e.scannerWrite] = vibratoBus;
    e.scannerWrite = (e.scannerWrite + 1) & 63;
    const float wet =
        e.glideNewWeight * e.scannerRing[e.glideNewRead] + e.glideOldWeight * e.scannerRing[e.glideOldRead];
    return wet * e.vibWetGain + lifted * e.vibDryGain;
}

bool advanceGlide(Q9AudioData& e)
{
    e.glideNewWeight += e.scannerStep;
    e.glideOldWeight -= e.scannerStep;
    if (e.glideOldWeight > 0.0f) {
        e.glideNewRead = (e.glideNewRead + 1) & 63;
        e.glideOldRead = (e.glideOldRead + 1) & 63;
        return false;
    }
    e.glideNewWeight = 0.0f;
    e.glideOldWeight = 1.0f;
    e.glideOldRead = (e.glideNewRead + 1) & 63;
    e.glideNewRead = (e.scannerWrite - e.scannerTaps[e.scannerTapCursor]) & 63;
    e.scannerTapCursor = (e.scannerTapCursor + 1) & 15;
    return true;
}

void coreStep(Q9AudioData& e)
{
    const int32_t* reload = e.counterReload();
    for (int k = 0; k < TonewheelSet::kCounters; ++k) {
        const int32_t c = e.counters[k] - TonewheelSet::kCounterStep;
        e.counters[k] = c < 0 ? reload[k] : c;
    }

    float vib, dry, perc;
    mixBuses(e, vib, dry, perc);

    if (e.clickRemaining > 0) {
        --e.clickRemaining;
        const uint32_t x = e.noiseState;
        e.noiseState = (x >> 1) | (((x ^ (x >> 5) ^ (x >> 13)) & 1u) << 31);
        const float n = float(e.noiseState & 1u) - 0.5f;
        const float y = n + (n - e.clickPrevNoise) * e.clickEmphasis;
        e.clickPrevNoise = n;
        vib += y * e.clickVibGain;
        dry += y * e.clickDryGain;
        perc += y * e.clickPercGain;
    }

    e.percEnvelope += (e.percTarget - e.percEnvelope) * e.percRate;
    const float percOut = perc * e.percEnvelope - e.percFilterState;
    e.percFilterState += e.percFilterCoef * percOut;

    const float core = scanVibrato(e, vib) + dry + percOut;
    if (advanceGlide(e))
        e.glideEnd();

    e.outputFilterState += (core - e.outputFilterState) * e.outputFilterCoef;
    e.outputGainRampStep();
    e.driveNormRampStep();
    e.mixRampStep();
    e.corePrevOut = e.coreOut;
    e.coreOut = e.outputFilterState * e.outputGainNow;
}

float outputStage(Q9AudioData& e, float y)
{
    e.bodyBand += e.bodyF * (e.bodyQ * (y - e.bodyBand) - e.bodyLow);
    e.bodyLow += e.bodyF * e.bodyBand + kAntiDenormal;
    const float z = y + e.bodyGainNow * e.bodyBand;

    const float u = z + 2.5f * e.driveState;
    const float shaped = u > 0.0f ? 2.0f - e.expLookup(1260.0f - 43.2808512f * u)
                                  : e.expLookup(1275.782064f + 36.067376f * u) - e.driveBelowLevel;
    e.driveState += (z - e.driveState - shaped) * e.driveStateCoef;

    const float high = shaped - e.brightQ * e.brightBand - e.brightLow;
    e.brightBand += e.brightF * high;
    e.brightLow += e.brightF * e.brightBand + kAntiDenormal;
    return e.brightLow * e.volumeNow * e.driveNorm;
}

float readRing(const float (&ring)[256], int32_t write, float delayMs, float samplesPerMs)
{
    const float x = delayMs * samplesPerMs;
    const int32_t k = int32_t(x);
    const float r0 = ring[(write - k) & 255];
    const float r1 = ring[(write - k - 1) & 255];
    return r0 + (x - float(k)) * (r1 - r0);
}

void hornTapFilter(float in, float cutoffHz, float angularStep, float& band, float& low)
{
    const float fc = cutoffHz * angularStep;
    band += fc * (in - 0.56f * band - low);
    low += fc * band + kAntiDenormal;
}

void rotarySpeaker(Q9AudioData& e, float w, float& left, float& right)
{
    const float high = w - e.xoverQ * e.xoverBand - e.xoverLow;
    e.xoverBand += e.xoverF * high;
    e.xoverLow += e.xoverF * e.xoverBand + kAntiDenormal;

    e.hornToneBand += e.hornToneF * (e.hornToneQ * (high - e.hornToneBand) - e.hornToneLow);
    e.hornToneLow += e.hornToneF * e.hornToneBand + kAntiDenormal;
    e.hornMod += e.hornModStep;
    e.hornMod2 += e.hornModStep2;
    e.hornRing[e.hornWrite] = high + 3.467f * e.hornToneBand;

    const float m1 = e.hornMod, m2 = e.hornMod2;
    const float ms = e.hostSamplesPerMs, step = e.hostAngularStep;
    hornTapFilter(readRing(e.hornRing, e.hornWrite, 0.44f * (1.0f + m1), ms) * (e.tap1Gain - e.tap1Depth * m1),
        2800.0f - 840.0f * m1, step, e.tap1Band, e.tap1Low);
    hornTapFilter(readRing(e.hornRing, e.hornWrite, 1.54f - 0.44f * m1, ms) * (e.tap2Gain - e.tap2Depth * m1),
        2350.0f + 705.0f * m1, step, e.tap2Band, e.tap2Low);
    hornTapFilter(readRing(e.hornRing, e.hornWrite, 0.44f * (1.0f + m2), ms) * (e.tap3Gain - e.tap3Depth * m2),
        2800.0f - 840.0f * m2, step, e.tap3Band, e.tap3Low);
    hornTapFilter(readRing(e.hornRing, e.hornWrite, 1.54f - 0.44f * m2, ms) * (e.tap4Gain - e.tap4Depth * m2),
        2350.0f + 705.0f * m2, step, e.tap4Band, e.tap4Low);
    e.hornWrite = (e.hornWrite + 1) & 255;

    e.drumToneBand += e.drumToneF * (e.drumToneQ * (e.xoverLow - e.drumToneBand) - e.drumToneLow);
    e.drumToneLow += e.drumToneF * e.drumToneBand + kAntiDenormal;
    e.drumMod += e.drumModStep;
    e.drumMod2 += e.drumModStep2;
    e.drumRing[e.drumWrite] = e.xoverLow + 6.08f * e.drumToneBand;

    const float m3 = e.drumMod, m4 = e.drumMod2;
    const float d5 = readRing(e.drumRing, e.drumWrite, 0.4f * (1.0f + m3), ms) * (e.tap5Gain - e.tap5Depth * m3);
    const float d6 = readRing(e.drumRing, e.drumWrite, 1.62f - 0.4f * m3, ms) * (e.tap6Gain - e.tap6Depth * m3);
    const float d7 = readRing(e.drumRing, e.drumWrite, 0.4f * (1.0f + m4), ms) * (e.tap7Gain - e.tap7Depth * m4);
    const float d8 = readRing(e.drumRing, e.drumWrite, 1.62f - 0.4f * m4, ms) * (e.tap8Gain - e.tap8Depth * m4);
    e.drumWrite = (e.drumWrite + 1) & 255;

    const float shared = e.tap2Low + e.tap4Low + d6 + d8;
    left = e.tap1Low + shared + d5;
    right = e.tap3Low + shared + d7;
}

}  // namespace

void referenceRender(Q9AudioData& e, float* left, float* right, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        const int32_t phase = e.upsamplePhase;
        if (phase == 0)
            coreStep(e);
        const float y = e.upWeightNew[phase] * e.coreOut + e.upWeightOld[phase] * e.corePrevOut;
        const float w = outputStage(e, y);
        if (e.rotorOn != 0) {
            rotarySpeaker(e, w, left[i], right[i]);
        } else {
            left[i] = w;
            right[i] = w;
        }
        e.upsamplePhase = (phase + 1) & e.upsampleMask;
    }
}
