#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ToneCore.h"

// The tone core's core steps: the counters' advance and the wheels summed
// into the three buses, inlined into each build of the render code
// (Render.cpp) within the tone generation's core steps (ToneStages.h).

namespace q9tone {

// Eight lanes in one vector (a type both our compilers know): one 256-bit
// register with AVX2, two 128-bit ones otherwise.
using Lanes = float __attribute__((vector_size(ToneCore::kLanes * sizeof(float))));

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
// gain read serves them all. `samples` is the playing set's sample area,
// `counters` are the positions of the steps'
// counters, `groupAt` those of the groups' reads (a group's lane start plus
// its counter's position); step n reads `offset[n]` floats from there, as if
// no counter started its cycle again in between. Each step's sums are rounded
// as one step alone would round them.
template <int kSteps>
[[gnu::always_inline]] inline void sumLanes(const ToneCore& tone, const float* samples, const int32_t* counters,
    const int32_t* groupAt, const int32_t (&offset)[kSteps], float* vib, float* dry, float* perc)
{
    // The even and the odd groups into sums of their own, added at the end,
    // so that each sum waits for half the groups.
    Lanes v[2][kSteps] = {}, d[2][kSteps] = {}, p[2][kSteps] = {};
    auto addGroup = [&](int g, int half) __attribute__((always_inline))
    {
        Lanes vg, dg, pg;
        load(vg, tone.laneVibGain[g]);
        load(dg, tone.laneDryGain[g]);
        load(pg, tone.lanePercGain[g]);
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
    for (; g + 2 <= tone.laneGroups; g += 2) {
        addGroup(g, 0);
        addGroup(g + 1, 1);
    }
    if (g < tone.laneGroups)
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
        for (int j = 0; j < tone.looseCount; ++j) {
            const int i = tone.looseWheels[j];
            const float s = samples[tone.activeWave[i] + counters[tone.activeCounter[i]] + offset[n]];
            vib[n] += tone.activeVibGain[i] * s;
            dry[n] += tone.activeDryGain[i] * s;
            perc[n] += tone.activePercGain[i] * s;
        }
    }
}

// Where each group reads at the counters' positions.
[[gnu::always_inline]] inline void groupPositions(const ToneCore& tone, int32_t* groupAt)
{
    for (int g = 0; g < tone.laneGroups; ++g)
        groupAt[g] = tone.laneStart[g] + tone.counters[tone.laneCounter[g]];
}

// The counters, four at a time.
using CounterQuad = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
static_assert(TonewheelSet::kCounters % 4 == 0);

// The counters step on, each starting its cycle again below 0 at its
// `reload`; then every active wheel sounds into the buses, read from
// `samples` at `groupAt`, which is left holding where the groups read.
[[gnu::always_inline]] inline void sumWheels(
    ToneCore& tone, const int32_t* reload, const float* samples, int32_t* groupAt, float& vib, float& dry, float& perc)
{
    for (int k = 0; k < TonewheelSet::kCounters; k += 4) {
        CounterQuad c, r;
        std::memcpy(&c, tone.counters + k, sizeof c);
        std::memcpy(&r, reload + k, sizeof r);
        c -= TonewheelSet::kCounterStep;
        c = c < 0 ? r : c;
        std::memcpy(tone.counters + k, &c, sizeof c);
    }
    groupPositions(tone, groupAt);
    sumLanes<1>(tone, samples, tone.counters, groupAt, {0}, &vib, &dry, &perc);
}

[[gnu::always_inline]] inline void sumWheels(
    ToneCore& tone, const int32_t* reload, const float* samples, float& vib, float& dry, float& perc)
{
    int32_t groupAt[TonewheelSet::kCounters];
    sumWheels(tone, reload, samples, groupAt, vib, dry, perc);
}

// Steps from now on before a counter starts its cycle again.
[[gnu::always_inline]] inline int32_t stepsBeforeReload(const ToneCore& tone)
{
    CounterQuad lowest;
    std::memcpy(&lowest, tone.counters, sizeof lowest);
    for (int k = 4; k < TonewheelSet::kCounters; k += 4) {
        CounterQuad c;
        std::memcpy(&c, tone.counters + k, sizeof c);
        lowest = c < lowest ? c : lowest;
    }
    return std::min(std::min(lowest[0], lowest[1]), std::min(lowest[2], lowest[3])) / TonewheelSet::kCounterStep;
}

}  // namespace q9tone
