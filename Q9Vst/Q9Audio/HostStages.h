#pragma once

#include <algorithm>
#include <bit>
#include <cmath>

#include "EffectConstants.h"
#include "Q9AudioData.h"

// The stages at the host rate, a short buffer at a time, inlined into each
// build of the render code (Render.cpp). Within a buffer no core step
// changes their settings, so each keeps its states in locals.

namespace q9host {

// One step of a state-variable filter: band += f (q (x - band) - low) or
// band += f (x - q band - low), then low += f band, written out as
// band (1 - f q) + `in` - f low with `in` the input's share (f q x or f x),
// so that each state waits for one product and one sum per frame, not for
// the chain of both.
template <class T> [[gnu::always_inline]] inline void svfStep(T& band, T& low, T keep, T f, T in)
{
    band = (band * keep + in) - f * low;
    low = (low + kAntiDenormal) + f * band;
}

// Between the tone generation and the rotary speaker: the body boost around
// 494 Hz, a tube-like asymmetric overdrive with a memory, the "Bright"
// low-pass, the volume and the overdrive's level normalisation, into `w`.
// Each frame's input y is interpolated between the two newest core samples:
// frame i is at `phase` + i host samples past the core sample `cores[1]`,
// which follows `cores[0]`. Interpolating here, not in a pass of its own,
// costs the loop nothing: it waits for the overdrive anyway.
//
// The overdrive's curve has slope 1 at 0 on both sides and saturates at 2
// above (2 (1 - e^(-u/2))) and at -2.4 below (2.4 (e^(5u/12) - 1)), u being
// z + 2.5 times its state. It is read as `expLookup` reads the exponential
// table, from the table of both sides: the node at or below the argument
// (1260 - 43.2808512 u above, 1275.782064 + 36.067376 u below) and the
// argument's fraction beyond it; an argument below the table's start reads
// its saturated end. The state moves towards z less the curve. Frame by
// frame the state waits for the curve, and the next argument for the state:
// so the next argument is built from a part that does not wait (z and the
// state's own decay, `held`) and the curve's share in it, which each node
// holds ready scaled for either side; the side is a branch, predicted, as it
// changes only where the signal crosses 0. Only the last node and fraction
// are carried to the next frame (and by `driveCarry` to the next run of
// frames), not the shares of both sides: those would take registers enough
// that the loop would keep one side's in memory, and wait for it there.
[[gnu::always_inline]] inline void outputStage(Q9AudioData& e, const float* cores, int phase, float* w, int frames)
{
    const int32_t mask = e.upsampleMask;
    const int shift = std::popcount(uint32_t(mask));
    float bodyBand = e.bodyBand, bodyLow = e.bodyLow;
    float brightBand = e.brightBand, brightLow = e.brightLow;
    const float bodyF = e.bodyF, bodyQ = e.bodyQ, bodyGain = e.bodyGainNow, driveCoef = e.driveStateCoef;
    const float brightF = e.brightF, brightQ = e.brightQ, gain = e.volumeNow * e.driveNorm;
    const float driveKeep = 1.0f - driveCoef, shapedShare = 2.5f * driveCoef, shapedKeep = driveCoef * driveKeep;
    const float bodyKeep = 1.0f - bodyF * bodyQ, bodyIn = bodyF * bodyQ, brightKeep = 1.0f - brightF * brightQ;
    const Q9AudioData::DriveNode* above = e.driveNodes + Q9AudioData::kDriveAbove;
    const Q9AudioData::DriveNode* below = e.driveNodes + Q9AudioData::kDriveBelow;
    float held = e.driveCarry.held, shapedBefore = e.driveCarry.shaped;
    const Q9AudioData::DriveNode* last = e.driveNodes + e.driveCarry.node;
    float lastFraction = e.driveCarry.fraction;
    for (int i = 0; i < frames; ++i) {
        const int pos = phase + i, k = pos >> shift, ph = pos & mask;
        const float y = e.upWeightNew[ph] * cores[k + 1] + e.upWeightOld[ph] * cores[k];
        svfStep(bodyBand, bodyLow, bodyKeep, bodyF, bodyIn * y);
        const float z = y + bodyGain * bodyBand;

        const float p = z + 2.5f * held;
        float x;
        const Q9AudioData::DriveNode* side;
        if (p - shapedShare * shapedBefore > 0.0f) {
            x = ((1260.0f - 43.2808512f * p) + last->aboveValue) + lastFraction * last->aboveSlope;
            side = above;
        } else {
            x = ((1275.782064f + 36.067376f * p) + last->belowValue) + lastFraction * last->belowSlope;
            side = below;
        }
        const float at = x > -1.0f ? x : -1.0f;
        last = side + int64_t(at);
        lastFraction = at - std::trunc(at);
        const float shaped = last->value + lastFraction * last->slope;
        held = (held * driveKeep - shapedKeep * shapedBefore) + z * driveCoef;
        shapedBefore = shaped;

        svfStep(brightBand, brightLow, brightKeep, brightF, brightF * shaped);
        w[i] = brightLow * gain;
    }
    e.bodyBand = bodyBand;
    e.bodyLow = bodyLow;
    e.driveCarry = {held, shapedBefore, int32_t(last - e.driveNodes), lastFraction};
    e.driveState = held - driveCoef * shapedBefore;
    e.brightBand = brightBand;
    e.brightLow = brightLow;
}

constexpr int32_t kRingMask = 255;

// A rotor's four pick-ups side by side, in the order 1 2 3 4 (horn) or
// 5 6 7 8 (drum): the near and far pick-up of the first position, then of
// the second.
using Quad = float __attribute__((vector_size(4 * sizeof(float))));
using QuadIndex = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));

// Each pick-up's delay in ms is scale * (offset + slope * position): the near
// ones a (1 + m), the far ones b - a m.
struct PickUpDelays {
    Quad scale, offset, slope;
};
constexpr PickUpDelays kHornDelays = {
    {0.44f, 1.0f, 0.44f, 1.0f}, {1.0f, 1.54f, 1.0f, 1.54f}, {1.0f, -0.44f, 1.0f, -0.44f}};
constexpr PickUpDelays kDrumDelays = {{0.4f, 1.0f, 0.4f, 1.0f}, {1.0f, 1.62f, 1.0f, 1.62f}, {1.0f, -0.4f, 1.0f, -0.4f}};
// The horn pick-ups' cut-offs in Hz: 2800 - 840 m near, 2350 + 705 m far.
constexpr Quad kHornCutoff = {2800.0f, 2350.0f, 2800.0f, 2350.0f};
constexpr Quad kHornCutoffSlope = {-840.0f, 705.0f, -840.0f, 705.0f};

// The four pick-ups' reads of a ring, each linearly interpolated between the
// samples at its delay behind `write` (0 reads that sample): `delayAt0` +
// `delaySlope` x position samples.
[[gnu::always_inline]] inline Quad readRing(
    const float* ring, int32_t write, Quad delayAt0, Quad delaySlope, Quad position)
{
    const Quad x = delayAt0 + delaySlope * position;
    const QuadIndex k = __builtin_convertvector(x, QuadIndex);
    Quad r0, r1;
    for (int j = 0; j < 4; ++j) {
        r0[j] = ring[(write - k[j]) & kRingMask];
        r1[j] = ring[(write - k[j] - 1) & kRingMask];
    }
    return r0 + (x - __builtin_convertvector(k, Quad)) * (r1 - r0);
}

template <class T> [[gnu::always_inline]] inline Quad quadOf(const T& a, const T& b, const T& c, const T& d)
{
    return Quad {a, b, c, d};
}

// The rotary speaker: a crossover at 784 Hz sends the treble to a rotating
// horn and the bass to a rotating drum. Each rotor's position moves four
// pick-ups along a short delay line (pitch), scales their gains (level) and,
// for the horn, moves the cut-off of a low-pass per pick-up (brightness).
// The positions follow the motion of the last glide end linearly.
[[gnu::always_inline]] inline void rotarySpeaker(Q9AudioData& e, const float* w, float* left, float* right, int frames)
{
    float xoverBand = e.xoverBand, xoverLow = e.xoverLow;
    float hornToneBand = e.hornToneBand, hornToneLow = e.hornToneLow;
    float drumToneBand = e.drumToneBand, drumToneLow = e.drumToneLow;
    Quad hornBand = quadOf(e.tap1Band, e.tap2Band, e.tap3Band, e.tap4Band);
    Quad hornLow = quadOf(e.tap1Low, e.tap2Low, e.tap3Low, e.tap4Low);
    // The positions of each rotor's near and far pick-ups, as the pick-ups read them.
    Quad hornM = quadOf(e.hornMod, e.hornMod, e.hornMod2, e.hornMod2);
    Quad drumM = quadOf(e.drumMod, e.drumMod, e.drumMod2, e.drumMod2);
    int32_t hornWrite = e.hornWrite, drumWrite = e.drumWrite;
    float* hornRing = e.hornRing;
    float* drumRing = e.drumRing;
    const float xoverF = e.xoverF, xoverQ = e.xoverQ;
    const float hornToneF = e.hornToneF, hornToneQ = e.hornToneQ, drumToneF = e.drumToneF, drumToneQ = e.drumToneQ;
    const float xoverKeep = 1.0f - xoverF * xoverQ;
    const float hornToneKeep = 1.0f - hornToneF * hornToneQ, hornToneIn = hornToneF * hornToneQ;
    const float drumToneKeep = 1.0f - drumToneF * drumToneQ, drumToneIn = drumToneF * drumToneQ;
    const Quad hornMStep = quadOf(e.hornModStep, e.hornModStep, e.hornModStep2, e.hornModStep2);
    const Quad drumMStep = quadOf(e.drumModStep, e.drumModStep, e.drumModStep2, e.drumModStep2);
    const float ms = e.hostSamplesPerMs, step = e.hostAngularStep;
    const Quad hornGain = quadOf(e.tap1Gain, e.tap2Gain, e.tap3Gain, e.tap4Gain);
    const Quad hornDepth = quadOf(e.tap1Depth, e.tap2Depth, e.tap3Depth, e.tap4Depth);
    const Quad drumGain = quadOf(e.tap5Gain, e.tap6Gain, e.tap7Gain, e.tap8Gain);
    const Quad drumDepth = quadOf(e.tap5Depth, e.tap6Depth, e.tap7Depth, e.tap8Depth);
    // The delays in samples and the cut-offs' coefficients, each a constant
    // and a slope over the position, so that a frame spends one product on
    // each.
    const Quad hornAt0 = kHornDelays.scale * kHornDelays.offset * ms,
               hornSlope = kHornDelays.scale * kHornDelays.slope * ms;
    const Quad drumAt0 = kDrumDelays.scale * kDrumDelays.offset * ms,
               drumSlope = kDrumDelays.scale * kDrumDelays.slope * ms;
    const Quad fcAt0 = kHornCutoff * step, fcSlope = kHornCutoffSlope * step;
    for (int i = 0; i < frames; ++i) {
        // The horn takes the crossover's high output from before the state
        // update, the drum its low output from after it.
        const float high = w[i] - xoverQ * xoverBand - xoverLow;
        svfStep(xoverBand, xoverLow, xoverKeep, xoverF, xoverF * w[i]);

        svfStep(hornToneBand, hornToneLow, hornToneKeep, hornToneF, hornToneIn * high);
        hornM += hornMStep;
        hornRing[hornWrite] = high + 3.467f * hornToneBand;

        // Each horn pick-up has its own low-pass.
        const Quad in = readRing(hornRing, hornWrite, hornAt0, hornSlope, hornM) * (hornGain - hornDepth * hornM);
        const Quad fc = fcAt0 + fcSlope * hornM;
        svfStep(hornBand, hornLow, 1.0f - 0.56f * fc, fc, fc * in);
        hornWrite = (hornWrite + 1) & kRingMask;

        svfStep(drumToneBand, drumToneLow, drumToneKeep, drumToneF, drumToneIn * xoverLow);
        drumM += drumMStep;
        drumRing[drumWrite] = xoverLow + 6.08f * drumToneBand;

        const Quad d = readRing(drumRing, drumWrite, drumAt0, drumSlope, drumM) * (drumGain - drumDepth * drumM);
        drumWrite = (drumWrite + 1) & kRingMask;

        // The far pick-ups (2, 4, 6, 8) reach both channels; each rotor's
        // pick-ups are summed with the other's of the same place first.
        const Quad both = hornLow + d;
        const float shared = both[1] + both[3];
        left[i] = both[0] + shared;
        right[i] = both[2] + shared;
    }
    e.xoverBand = xoverBand;
    e.xoverLow = xoverLow;
    e.hornToneBand = hornToneBand;
    e.hornToneLow = hornToneLow;
    e.drumToneBand = drumToneBand;
    e.drumToneLow = drumToneLow;
    e.tap1Band = hornBand[0];
    e.tap2Band = hornBand[1];
    e.tap3Band = hornBand[2];
    e.tap4Band = hornBand[3];
    e.tap1Low = hornLow[0];
    e.tap2Low = hornLow[1];
    e.tap3Low = hornLow[2];
    e.tap4Low = hornLow[3];
    e.hornMod = hornM[0];
    e.hornMod2 = hornM[2];
    e.drumMod = drumM[0];
    e.drumMod2 = drumM[2];
    e.hornWrite = hornWrite;
    e.drumWrite = drumWrite;
}

// Every host-rate stage after the interpolation: the output stage into `w`,
// then the rotary speaker, or with the speaker out of the path the same
// signal on both channels.
[[gnu::always_inline]] inline void outputAndSpeaker(
    Q9AudioData& e, const float* cores, int phase, float* w, float* left, float* right, int frames)
{
    outputStage(e, cores, phase, w, frames);
    if (e.rotorOn != 0) {
        rotarySpeaker(e, w, left, right, frames);
    } else {
        std::copy_n(w, frames, left);
        std::copy_n(w, frames, right);
    }
}

}  // namespace q9host
