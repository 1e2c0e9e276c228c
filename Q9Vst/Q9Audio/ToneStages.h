#pragma once

#include <algorithm>
#include <cstring>

#include "KeyTransientFrames.h"
#include "OutputStageFrames.h"
#include "Q9AudioData.h"
#include "VibratoScannerFrames.h"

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

// Each vector's halves added, the first's and the second's side by side.
[[gnu::always_inline]] inline void halves(const Lanes& first, const Lanes& second, Lanes& sum)
{
    sum = __builtin_shufflevector(first, second, 0, 1, 2, 3, 8, 9, 10, 11) +
        __builtin_shufflevector(first, second, 4, 5, 6, 7, 12, 13, 14, 15);
}

// The sums of the lanes of three vectors for each of two steps, all six at
// once: each vector's halves added, the two steps' side by side, then
// pairwise within each step's half, each step halving the lanes per vector.
[[gnu::always_inline]] inline void totals(
    const Lanes (&v)[2], const Lanes (&d)[2], const Lanes (&p)[2], float* vSum, float* dSum, float* pSum)
{
    const Lanes zero = {};
    Lanes a, b, c;
    halves(v[0], v[1], a);
    halves(d[0], d[1], b);
    halves(p[0], p[1], c);
    // a, b and c side by side.
    const Lanes ab = __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13) +
        __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
    const Lanes c0 = __builtin_shufflevector(c, zero, 0, 8, 1, 9, 4, 12, 5, 13) +
        __builtin_shufflevector(c, zero, 2, 10, 3, 11, 6, 14, 7, 15);
    const Lanes sums = __builtin_shufflevector(ab, c0, 0, 1, 8, 9, 4, 5, 12, 13) +
        __builtin_shufflevector(ab, c0, 2, 3, 10, 11, 6, 7, 14, 15);
    for (int n = 0; n < 2; ++n) {
        vSum[n] = sums[4 * n];
        dSum[n] = sums[4 * n + 1];
        pSum[n] = sums[4 * n + 2];
    }
}

// One core sample of every active wheel summed into the vibrato, dry and
// percussion buses with their gains, for `kSteps` steps at once, so that each
// gain read serves them all. `counters` are the positions of the steps'
// counters, `groupAt` those of the groups' reads (a group's lane start plus
// its counter's position); step n reads `offset[n]` floats from there, as if
// no counter started its cycle again in between. Each step's sums are rounded
// as one step alone would round them.
template <int kSteps>
[[gnu::always_inline]] inline void sumLanes(const Q9AudioData& e, const int32_t* counters, const int32_t* groupAt,
    const int32_t (&offset)[kSteps], float* vib, float* dry, float* perc)
{
    const float* samples = e.playingSet().sampleArea;
    // The even and the odd groups into sums of their own, added at the end,
    // so that each sum waits for half the groups.
    Lanes v[2][kSteps] = {}, d[2][kSteps] = {}, p[2][kSteps] = {};
    auto addGroup = [&](int g, int half) __attribute__((always_inline))
    {
        Lanes vg, dg, pg;
        load(vg, e.laneVibGain[g]);
        load(dg, e.laneDryGain[g]);
        load(pg, e.lanePercGain[g]);
        const float* at = samples + groupAt[g];
#pragma GCC unroll 4
        for (int n = 0; n < kSteps; ++n) {
            Lanes s;
            load(s, at + offset[n]);
            v[half][n] += vg * s;
            d[half][n] += dg * s;
            p[half][n] += pg * s;
        }
    };
    int g = 0;
    for (; g + 2 <= e.laneGroups; g += 2) {
        addGroup(g, 0);
        addGroup(g + 1, 1);
    }
    if (g < e.laneGroups)
        addGroup(g, 0);
    // Two steps' sums reduce together; a single step's beside nothing.
    static_assert(kSteps <= 2);
    Lanes vs[2] = {}, ds[2] = {}, ps[2] = {};
    for (int n = 0; n < kSteps; ++n) {
        vs[n] = v[0][n] + v[1][n];
        ds[n] = d[0][n] + d[1][n];
        ps[n] = p[0][n] + p[1][n];
    }
    float vt[2], dt[2], pt[2];
    totals(vs, ds, ps, vt, dt, pt);
#pragma GCC unroll 4
    for (int n = 0; n < kSteps; ++n) {
        vib[n] = vt[n];
        dry[n] = dt[n];
        perc[n] = pt[n];
        for (int j = 0; j < e.looseCount; ++j) {
            const int i = e.looseWheels[j];
            const float s = samples[e.activeWave[i] + counters[e.activeCounter[i]] + offset[n]];
            vib[n] += e.activeVibGain[i] * s;
            dry[n] += e.activeDryGain[i] * s;
            perc[n] += e.activePercGain[i] * s;
        }
    }
}

// Where each group reads at the counters' positions.
[[gnu::always_inline]] inline void groupPositions(const Q9AudioData& e, int32_t* groupAt)
{
    for (int g = 0; g < e.laneGroups; ++g)
        groupAt[g] = e.laneStart[g] + e.counters[e.laneCounter[g]];
}

// The counters, four at a time.
using CounterQuad = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
static_assert(TonewheelSet::kCounters % 4 == 0);

// The counters step on, each starting its cycle again below 0; then every
// active wheel sounds into the buses, read from `groupAt`, which is left
// holding where the groups read.
[[gnu::always_inline]] inline void sumWheels(Q9AudioData& e, int32_t* groupAt, float& vib, float& dry, float& perc)
{
    const int32_t* reload = e.counterReload();
    for (int k = 0; k < TonewheelSet::kCounters; k += 4) {
        CounterQuad c, r;
        std::memcpy(&c, e.counters + k, sizeof c);
        std::memcpy(&r, reload + k, sizeof r);
        c -= TonewheelSet::kCounterStep;
        c = c < 0 ? r : c;
        std::memcpy(e.counters + k, &c, sizeof c);
    }
    groupPositions(e, groupAt);
    sumLanes<1>(e, e.counters, groupAt, {0}, &vib, &dry, &perc);
}

[[gnu::always_inline]] inline void sumWheels(Q9AudioData& e, float& vib, float& dry, float& perc)
{
    int32_t groupAt[TonewheelSet::kCounters];
    sumWheels(e, groupAt, vib, dry, perc);
}

// Steps from now on before a counter starts its cycle again.
[[gnu::always_inline]] inline int32_t stepsBeforeReload(const Q9AudioData& e)
{
    CounterQuad lowest;
    std::memcpy(&lowest, e.counters, sizeof lowest);
    for (int k = 4; k < TonewheelSet::kCounters; k += 4) {
        CounterQuad c;
        std::memcpy(&c, e.counters + k, sizeof c);
        lowest = c < lowest ? c : lowest;
    }
    return std::min(std::min(lowest[0], lowest[1]), std::min(lowest[2], lowest[3])) / TonewheelSet::kCounterStep;
}

// The states one core step leaves to the next, held in locals over a run of
// steps: kept in the engine's fields, each would be stored and loaded anew
// on every step, and the loads would wait for the stores.
struct ToneState {
    TransientFrames transients;
    ScannerFrames scanner;
    float outputFilterState;
    float outputGainNow;
    float outputGainStep;

    explicit ToneState(const Q9AudioData& e)
        : transients(e.transients), scanner(e.scanner), outputFilterState(e.output.filterState),
          outputGainNow(e.output.gainNow), outputGainStep(e.output.gainStep)
    {
    }

    void save(Q9AudioData& e) const
    {
        transients.store(e.transients);
        scanner.store(e.scanner);
        e.output.filterState = outputFilterState;
        e.output.gainNow = outputGainNow;
        e.output.gainStep = outputGainStep;
    }
};

// Core steps from now on that leave every host-rate state alone: none while
// a ramp of the overdrive's normalisation or of the mix runs, else those
// before the glide ends. At most `most`.
[[gnu::always_inline]] inline int quietStepsAhead(const Q9AudioData& e, const ToneState& s, int most)
{
    if (e.drive.normCount > 0 || e.mixRampCount > 0)
        return 0;
    return glideStepsAhead(e.scanner, s.scanner, most);
}

// The rest of a core step once the buses are summed: key click, percussion,
// scanner, the slow work at a glide end, the output low-pass and the ramps.
// Returns the core sample. A quiet step, one of those `quietStepsAhead`
// counts, has neither a glide end nor a ramp of the mix or the overdrive's
// normalisation to look for.
template <bool kQuiet = false>
[[gnu::always_inline]] inline float toneStep(Q9AudioData& e, ToneState& s, float vib, float dry, float perc)
{
    s.transients.click(e.transients, vib, dry, perc);
    const float percOut = s.transients.percussion(e.transients, perc);

    const float core = scanVibrato(e.scanner, s.scanner, vib) + dry + percOut;
    if (advanceGlide<kQuiet>(e.scanner, s.scanner)) [[unlikely]] {
        s.save(e);
        e.glideEnd();
        s = ToneState(e);
    }

    s.outputFilterState += (core - s.outputFilterState) * e.output.filterCoef;
    if (s.outputGainStep != 0.0f)
        rampOutputGain(s.outputGainNow, s.outputGainStep, e.output.gainTarget);
    if (!kQuiet && e.drive.normCount > 0)
        e.drive.normRampStep(e);
    if (!kQuiet && e.mixRampCount > 0)
        e.mixRampStep();
    return s.outputFilterState * s.outputGainNow;
}

[[gnu::always_inline]] inline float toneStep(Q9AudioData& e, float vib, float dry, float perc)
{
    ToneState s(e);
    const float out = toneStep(e, s, vib, dry, perc);
    s.save(e);
    return out;
}

// Sums the wheels of `kSteps` quiet steps, steps `done` + 1 to `done` +
// `kSteps` from where the counters stand, before any counter's new cycle;
// then runs their tone steps into `outs`.
template <int kSteps>
[[gnu::always_inline]] inline void stepsTogether(
    Q9AudioData& e, ToneState& s, const int32_t* groupAt, int32_t done, float* outs)
{
    int32_t offset[kSteps];
#pragma GCC unroll 4
    for (int n = 0; n < kSteps; ++n)
        offset[n] = -TonewheelSet::kCounterStep * (done + n + 1);
    float vib[kSteps], dry[kSteps], perc[kSteps];
    sumLanes<kSteps>(e, e.counters, groupAt, offset, vib, dry, perc);
#pragma GCC unroll 4
    for (int n = 0; n < kSteps; ++n)
        outs[n] = toneStep<true>(e, s, vib[n], dry[n], perc[n]);
}

// Runs up to `most` (at least 1) core steps into `outs` and returns how many
// ran: the first, then those `quietStepsAhead` allows after it. Between the
// counters' new cycles the wheels are read two steps at a time, from where
// the counters stood.
[[gnu::always_inline]] inline int runSteps(Q9AudioData& e, int most, float* outs)
{
    ToneState s(e);
    int32_t groupAt[TonewheelSet::kCounters];
    float vib, dry, perc;
    sumWheels(e, groupAt, vib, dry, perc);
    outs[0] = toneStep(e, s, vib, dry, perc);
    const int steps = 1 + quietStepsAhead(e, s, most - 1);
    for (int n = 1; n < steps;) {
        const int clear = std::min(steps - n, stepsBeforeReload(e));
        if (clear == 0) {
            sumWheels(e, groupAt, vib, dry, perc);
            outs[n++] = toneStep<true>(e, s, vib, dry, perc);
            continue;
        }
        // `groupAt` holds where the counters stand: the last step summed
        // them there, and a run of clear steps ends where a counter starts
        // its cycle again (or at the last step), so the step after it sums
        // them anew.
        int done = 0;
        for (; done + 2 <= clear; done += 2)
            stepsTogether<2>(e, s, groupAt, done, outs + n + done);
        if (done < clear)
            stepsTogether<1>(e, s, groupAt, done, outs + n + done);
        for (int32_t& c : e.counters)
            c -= TonewheelSet::kCounterStep * clear;
        n += clear;
    }
    s.save(e);
    return steps;
}

}  // namespace q9tone
