/*
 * Renders the engine's sound one host frame at a time. referenceRender runs a core step on each
 * upsampling phase 0 and blends the last two core outputs up to the host rate. It then passes the
 * result through the body filter, the overdrive and the bright filter, and finally either through
 * the rotary speaker or straight to both channels. The helpers advance the engine's own counters,
 * transients, scanner, filters and rotor carry in place, so their call order is the order that
 * state moves in. Glide ends and ramps are left to the engine's own methods.
 */
#include "ReferenceEngine.h"

#include <algorithm>
#include <cstring>

#include "EffectConstants.h"
#include "Q9AudioData.h"

namespace {

using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
// mixBuses sums four floats side by side, and total reduces them in one fixed order, so the
// rounding is the same on every call.
constexpr int kLanes = 4;

// Loads four consecutive floats; memcpy lets the source sit at any alignment.
Lanes lanesAt(const float* values)
{
    Lanes lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

// Pairwise sum: lanes 0 and 1, then lanes 2 and 3, then the two sums.
float total(Lanes lanes)
{
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

// Sums each active wheel's sample into the vibrato, dry and percussion buses; a wheel's sample is
// read at its wave start plus its counter's current value. Full groups of four go through the
// lanes and are reduced first. The leftover wheels are added one by one afterwards: six wheels
// give the lanes for 0 to 3, their total, then wheel 4 and then wheel 5. With activeLast at -1 all
// three buses are 0.
void mixBuses(const Q9AudioData& e, float& vib, float& dry, float& perc)
{
    const float* samples = e.playingSet().sampleArea;
    auto sample = [&](int i) { return samples[e.tone.activeWave[i] + e.tone.counters[e.tone.activeCounter[i]]]; };
    const int count = e.tone.activeLast + 1;
    Lanes v = {}, d = {}, p = {};
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const Lanes s = {sample(i), sample(i + 1), sample(i + 2), sample(i + 3)};
        v += lanesAt(e.tone.activeVibGain + i) * s;
        d += lanesAt(e.tone.activeDryGain + i) * s;
        p += lanesAt(e.tone.activePercGain + i) * s;
    }
    vib = total(v);
    dry = total(d);
    perc = total(p);
    for (; i < count; ++i) {
        const float s = sample(i);
        vib += e.tone.activeVibGain[i] * s;
        dry += e.tone.activeDryGain[i] * s;
        perc += e.tone.activePercGain[i] * s;
    }
}

// Pre-emphasizes the bus by its change since the last core step and stores the raw bus in the
// 64-entry ring. It then crossfades the two glide reads by their weights into the wet signal.
float scanVibrato(VibratoScanner& v, float vibratoBus)
{
    const float lifted = vibratoBus + (vibratoBus - v.prev) * v.emphasis;
    v.prev = vibratoBus;
    v.ring[v.write] = vibratoBus;
    v.write = (v.write + 1) & 63;
    const float wet = v.glideNewWeight * v.ring[v.glideNewRead] + v.glideOldWeight * v.ring[v.glideOldRead];
    return wet * v.wetGain + lifted * v.dryGain;
}

// Moves the crossfade by step. While the old read keeps weight, both reads advance with the write
// index, so their delays stay fixed. Once it reaches 0, the old read continues one past the new
// one. The new read jumps to the next of the 16 taps' delays behind write, and true tells the
// caller that a glide ended.
bool advanceGlide(VibratoScanner& v)
{
    v.glideNewWeight += v.step;
    v.glideOldWeight -= v.step;
    if (v.glideOldWeight > 0.0f) {
        v.glideNewRead = (v.glideNewRead + 1) & 63;
        v.glideOldRead = (v.glideOldRead + 1) & 63;
        return false;
    }
    v.glideNewWeight = 0.0f;
    v.glideOldWeight = 1.0f;
    v.glideOldRead = (v.glideNewRead + 1) & 63;
    v.glideNewRead = (v.write - v.taps[v.tapCursor]) & 63;
    v.tapCursor = (v.tapCursor + 1) & 15;
    return true;
}

// Counters count down by kCounterStep and take their reload value once they would go negative;
// this step's wave positions are set before the buses are mixed.
void coreStep(Q9AudioData& e)
{
    const int32_t* reload = e.counterReload();
    for (int k = 0; k < TonewheelSet::kCounters; ++k) {
        const int32_t c = e.tone.counters[k] - TonewheelSet::kCounterStep;
        e.tone.counters[k] = c < 0 ? reload[k] : c;
    }

    float vib, dry, perc;
    mixBuses(e, vib, dry, perc);

    KeyTransients& t = e.transients;

    // Key click: while samples remain, a 32-bit shift register fed back from bits 0, 5 and 13
    // gives one bit, mapped to -0.5 or 0.5. That bit is emphasized and added to each bus with its
    // own gain.
    if (t.clickRemaining > 0) {
        --t.clickRemaining;
        const uint32_t x = t.noiseState;
        t.noiseState = (x >> 1) | (((x ^ (x >> 5) ^ (x >> 13)) & 1u) << 31);
        const float n = float(t.noiseState & 1u) - 0.5f;
        const float y = n + (n - t.clickPrevNoise) * t.clickEmphasis;
        t.clickPrevNoise = n;
        vib += y * t.clickVibGain;
        dry += y * t.clickDryGain;
        perc += y * t.clickPercGain;
    }

    // The percussion envelope moves a share percRate of the way to its target. Its output is the
    // scaled bus minus a tracking state, which makes a one-pole high-pass.
    t.percEnvelope += (t.percTarget - t.percEnvelope) * t.percRate;
    const float percOut = perc * t.percEnvelope - t.percFilterState;
    t.percFilterState += t.percFilterCoef * percOut;

    const float core = scanVibrato(e.scanner, vib) + dry + percOut;
    // glideEnd runs after this step's scan has read the old taps.
    if (advanceGlide(e.scanner))
        e.glideEnd();

    // One-pole low-pass of the core, then the engine's ramps; the previous output is kept for
    // referenceRender's interpolation.
    e.output.filterState += (core - e.output.filterState) * e.output.filterCoef;
    e.output.gainRampStep();
    e.drive.normRampStep(e);
    e.mixRampStep();
    e.corePrevOut = e.coreOut;
    e.coreOut = e.output.filterState * e.output.gainNow;
}

// Adds the body resonance by its band, applies the overdrive's curve with state feedback, then the
// bright filter, volume and drive normalisation. kAntiDenormal keeps the low states from decaying
// into denormals.
float outputStage(Q9AudioData& e, float y)
{
    e.output.bodyBand += e.output.bodyF * (e.output.bodyQ * (y - e.output.bodyBand) - e.output.bodyLow);
    e.output.bodyLow += e.output.bodyF * e.output.bodyBand + kAntiDenormal;
    const float z = y + e.output.bodyGainNow * e.output.bodyBand;

    const float u = z + 2.5f * e.drive.state;
    const float shaped = u > 0.0f ? 2.0f - e.expLookup(1260.0f - 43.2808512f * u)
                                  : e.expLookup(1275.782064f + 36.067376f * u) - e.drive.belowLevel;
    e.drive.state += (z - e.drive.state - shaped) * e.drive.stateCoef;

    const float high = shaped - e.output.brightQ * e.output.brightBand - e.output.brightLow;
    e.output.brightBand += e.output.brightF * high;
    e.output.brightLow += e.output.brightF * e.output.brightBand + kAntiDenormal;
    return e.output.brightLow * e.output.volumeNow * e.drive.norm;
}

float readRing(const float (&ring)[256], int32_t write, float delayMs, float samplesPerMs)
{
    const float x = delayMs * samplesPerMs;
    const int32_t k = int32_t(x);
    const float r0 = ring[(write - k) & 255];
    const float r1 = ring[(write - k - 1) & 255];
    return r0 + (x - float(k)) * (r1 - r0);
}

// Pick-up j's low-pass of the horn.
void hornTapFilter(
    float in, float cutoffHz, float angularStep, RotarySpeaker::Quad& band, RotarySpeaker::Quad& low, int j)
{
    // A state-variable low-pass per pick-up with fixed damping; the cutoff in Hz is scaled by the
    // host rate's angular step.
    const float fc = cutoffHz * angularStep;
    band[j] += fc * (in - 0.56f * band[j] - low[j]);
    low[j] += fc * band[j] + kAntiDenormal;
}

// The crossover's high part feeds the horn and its low part the drum. Each rotor's ring is written
// before its four pick-ups read it. Pick-ups 0 and 2 go left and right, while pick-ups 1 and 3 of
// both rotors go to both channels.
void rotarySpeaker(Q9AudioData& e, float w, float& left, float& right)
{
    RotarySpeaker& s = e.rotor;
    RotarySpeaker::Carry& c = s.carry;
    const float high = w - s.xoverQ * c.xoverBand - c.xoverLow;
    c.xoverBand += s.xoverF * high;
    c.xoverLow += s.xoverF * c.xoverBand + kAntiDenormal;

    c.hornToneBand += s.horn.toneF * (s.horn.toneQ * (high - c.hornToneBand) - c.hornToneLow);
    c.hornToneLow += s.horn.toneF * c.hornToneBand + kAntiDenormal;
    c.hornPosition += s.horn.positionStep;
    s.horn.ring[c.hornWrite] = high + 3.467f * c.hornToneBand;

    const float m1 = c.hornPosition[0], m2 = c.hornPosition[2];
    const float ms = e.hostSamplesPerMs, step = e.hostAngularStep;
    const RotarySpeaker::Quad& hg = s.horn.gain;
    const RotarySpeaker::Quad& hd = s.horn.depth;
    hornTapFilter(readRing(s.horn.ring, c.hornWrite, 0.44f * (1.0f + m1), ms) * (hg[0] - hd[0] * m1),
        2800.0f - 840.0f * m1, step, c.hornBand, c.hornLow, 0);
    hornTapFilter(readRing(s.horn.ring, c.hornWrite, 1.54f - 0.44f * m1, ms) * (hg[1] - hd[1] * m1),
        2350.0f + 705.0f * m1, step, c.hornBand, c.hornLow, 1);
    hornTapFilter(readRing(s.horn.ring, c.hornWrite, 0.44f * (1.0f + m2), ms) * (hg[2] - hd[2] * m2),
        2800.0f - 840.0f * m2, step, c.hornBand, c.hornLow, 2);
    hornTapFilter(readRing(s.horn.ring, c.hornWrite, 1.54f - 0.44f * m2, ms) * (hg[3] - hd[3] * m2),
        2350.0f + 705.0f * m2, step, c.hornBand, c.hornLow, 3);
    c.hornWrite = (c.hornWrite + 1) & 255;

    c.drumToneBand += s.drum.toneF * (s.drum.toneQ * (c.xoverLow - c.drumToneBand) - c.drumToneLow);
    c.drumToneLow += s.drum.toneF * c.drumToneBand + kAntiDenormal;
    c.drumPosition += s.drum.positionStep;
    s.drum.ring[c.drumWrite] = c.xoverLow + 6.08f * c.drumToneBand;

    const float m3 = c.drumPosition[0], m4 = c.drumPosition[2];
    const RotarySpeaker::Quad& dg = s.drum.gain;
    const RotarySpeaker::Quad& dd = s.drum.depth;
    const float d5 = readRing(s.drum.ring, c.drumWrite, 0.4f * (1.0f + m3), ms) * (dg[0] - dd[0] * m3);
    const float d6 = readRing(s.drum.ring, c.drumWrite, 1.62f - 0.4f * m3, ms) * (dg[1] - dd[1] * m3);
    const float d7 = readRing(s.drum.ring, c.drumWrite, 0.4f * (1.0f + m4), ms) * (dg[2] - dd[2] * m4);
    const float d8 = readRing(s.drum.ring, c.drumWrite, 1.62f - 0.4f * m4, ms) * (dg[3] - dd[3] * m4);
    c.drumWrite = (c.drumWrite + 1) & 255;

    const float shared = c.hornLow[1] + c.hornLow[3] + d6 + d8;
    left = c.hornLow[0] + shared + d5;
    right = c.hornLow[2] + shared + d7;
}

}  // namespace

// Each phase blends the last two core outputs with its weights, and the phase wraps by
// upsampleMask; a mask of 1 runs the core on every other frame. With the rotor off, both channels
// get the same sample.
void referenceRender(Q9AudioData& e, float* left, float* right, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        const int32_t phase = e.upsamplePhase;
        if (phase == 0)
            coreStep(e);
        const float y = e.output.upWeightNew[phase] * e.coreOut + e.output.upWeightOld[phase] * e.corePrevOut;
        const float w = outputStage(e, y);
        if (e.rotor.on != 0) {
            rotarySpeaker(e, w, left[i], right[i]);
        } else {
            left[i] = w;
            right[i] = w;
        }
        e.upsamplePhase = (phase + 1) & e.upsampleMask;
    }
}
