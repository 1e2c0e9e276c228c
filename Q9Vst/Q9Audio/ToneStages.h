#pragma once

#include <cstring>

#include "Q9AudioData.h"

// The tone generation at the core rate, inlined into each build of the
// render code (Render.cpp), so that each is compiled for its own processor.

namespace q9tone {

// Eight lanes in one vector (a type both our compilers know): one 256-bit
// register with AVX2, two 128-bit ones otherwise.
using Lanes = float __attribute__((vector_size(Q9AudioData::kLanes * sizeof(float))));

[[gnu::always_inline]] inline void load(Lanes& lanes, const float* values)
{
    std::memcpy(&lanes, values, sizeof lanes);
}

using Quad = float __attribute__((vector_size(4 * sizeof(float))));

// The sums of the lanes of three vectors, all three at once.
[[gnu::always_inline]] inline void totals(
    const Lanes& v, const Lanes& d, const Lanes& p, float& vSum, float& dSum, float& pSum)
{
    const Quad zero = {};
    const Quad a = __builtin_shufflevector(v, v, 0, 1, 2, 3) + __builtin_shufflevector(v, v, 4, 5, 6, 7);
    const Quad b = __builtin_shufflevector(d, d, 0, 1, 2, 3) + __builtin_shufflevector(d, d, 4, 5, 6, 7);
    const Quad c = __builtin_shufflevector(p, p, 0, 1, 2, 3) + __builtin_shufflevector(p, p, 4, 5, 6, 7);
    // Pairwise, each step halving the lanes per vector: a, b, c side by side.
    const Quad ab = __builtin_shufflevector(a, b, 0, 4, 1, 5) + __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Quad c0 = __builtin_shufflevector(c, zero, 0, 4, 1, 5) + __builtin_shufflevector(c, zero, 2, 6, 3, 7);
    const Quad s = __builtin_shufflevector(ab, c0, 0, 1, 4, 5) + __builtin_shufflevector(ab, c0, 2, 3, 6, 7);
    vSum = s[0];
    dSum = s[1];
    pSum = s[2];
}

// One core sample of every active wheel, summed into the vibrato, dry and
// percussion buses with their gains; the counters step on.
[[gnu::always_inline]] inline void sumWheels(Q9AudioData& e, float& vib, float& dry, float& perc)
{
    const int32_t* reload = e.counterReload();
    for (int k = 0; k < TonewheelSet::kCounters; ++k) {
        const int32_t c = e.counters[k] - TonewheelSet::kCounterStep;
        e.counters[k] = c < 0 ? reload[k] : c;
    }
    const float* samples = e.playingSet().sampleArea;
    Lanes v = {}, d = {}, p = {};
    for (int g = 0; g < e.laneGroups; ++g) {
        Lanes s, vg, dg, pg;
        load(s, samples + e.laneStart[g] + e.counters[e.laneCounter[g]]);
        load(vg, e.laneVibGain[g]);
        load(dg, e.laneDryGain[g]);
        load(pg, e.lanePercGain[g]);
        v += vg * s;
        d += dg * s;
        p += pg * s;
    }
    totals(v, d, p, vib, dry, perc);
    for (int j = 0; j < e.looseCount; ++j) {
        const int i = e.looseWheels[j];
        const float s = samples[e.activeWave[i] + e.counters[e.activeCounter[i]]];
        vib += e.activeVibGain[i] * s;
        dry += e.activeDryGain[i] * s;
        perc += e.activePercGain[i] * s;
    }
}

constexpr int32_t kScannerMask = 63;
constexpr int32_t kTapMask = 15;

// The scanner: a 64-sample delay line of the vibrato bus read by a pick-up
// that cross-fades from one of 16 fixed delays to the next, bending the pitch
// up and down. Takes the vibrato bus, returns its share of the core sum.
[[gnu::always_inline]] inline float scanVibrato(Q9AudioData& e, float vibratoBus)
{
    // The undelayed share gets a first-difference lift before the output low-pass.
    const float lifted = vibratoBus + (vibratoBus - e.vibPrev) * e.vibEmphasis;
    e.vibPrev = vibratoBus;
    e.scannerRing[e.scannerWrite] = vibratoBus;
    e.scannerWrite = (e.scannerWrite + 1) & kScannerMask;
    const float wet =
        e.glideNewWeight * e.scannerRing[e.glideNewRead] + e.glideOldWeight * e.scannerRing[e.glideOldRead];
    return wet * e.vibWetGain + lifted * e.vibDryGain;
}

// Advances the cross-fade of one pair of delays (a glide); true at its end.
[[gnu::always_inline]] inline bool advanceGlide(Q9AudioData& e)
{
    e.glideNewWeight += e.scannerStep;
    e.glideOldWeight -= e.scannerStep;
    if (e.glideOldWeight > 0.0f) {
        // Both delays stay constant while the weights cross-fade.
        e.glideNewRead = (e.glideNewRead + 1) & kScannerMask;
        e.glideOldRead = (e.glideOldRead + 1) & kScannerMask;
        return false;
    }
    e.glideNewWeight = 0.0f;
    e.glideOldWeight = 1.0f;
    // The tap just faded in is the one to fade out next.
    e.glideOldRead = (e.glideNewRead + 1) & kScannerMask;
    e.glideNewRead = (e.scannerWrite - e.scannerTaps[e.scannerTapCursor]) & kScannerMask;
    e.scannerTapCursor = (e.scannerTapCursor + 1) & kTapMask;
    return true;
}

// Core steps from now on that leave every host-rate state alone: none while
// a ramp of the overdrive's normalisation or of the mix runs, else those
// before the glide ends (its weight falls exactly as `advanceGlide` lowers
// it). At most `most`.
[[gnu::always_inline]] inline int quietStepsAhead(const Q9AudioData& e, int most)
{
    if (e.driveNormCount > 0 || e.mixRampCount > 0)
        return 0;
    float weight = e.glideOldWeight;
    int n = 0;
    for (; n < most; ++n) {
        weight -= e.scannerStep;
        if (!(weight > 0.0f))
            break;
    }
    return n;
}

// The rest of a core step once the buses are summed: key click, percussion,
// scanner, the slow work at a glide end, the output low-pass and the ramps.
// Returns the core sample.
[[gnu::always_inline]] inline float toneStep(Q9AudioData& e, float vib, float dry, float perc)
{
    if (e.clickRemaining > 0) {
        --e.clickRemaining;
        const uint32_t x = e.noiseState;
        e.noiseState = (x >> 1) | (((x ^ (x >> 5) ^ (x >> 13)) & 1u) << 31);
        const float n = float(e.noiseState & 1u) - 0.5f;
        // The first difference makes the noise bright before the output low-pass.
        const float y = n + (n - e.clickPrevNoise) * e.clickEmphasis;
        e.clickPrevNoise = n;
        vib += y * e.clickVibGain;
        dry += y * e.clickDryGain;
        perc += y * e.clickPercGain;
    }

    e.percEnvelope += (e.percTarget - e.percEnvelope) * e.percRate;
    const float percOut = perc * e.percEnvelope - e.percFilterState;  // high-passed
    e.percFilterState += e.percFilterCoef * percOut;

    const float core = scanVibrato(e, vib) + dry + percOut;
    if (advanceGlide(e))
        e.glideEnd();

    e.outputFilterState += (core - e.outputFilterState) * e.outputFilterCoef;
    if (e.outputGainStep != 0.0f)
        e.outputGainRampStep();
    if (e.driveNormCount > 0)
        e.driveNormRampStep();
    if (e.mixRampCount > 0)
        e.mixRampStep();
    return e.outputFilterState * e.outputGainNow;
}

}  // namespace q9tone
