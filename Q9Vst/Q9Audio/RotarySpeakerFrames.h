#pragma once

#include "RotarySpeaker.h"
#include "SvfStep.h"

// The rotary speaker's frames, a short buffer at a time, inlined into each
// build of the render code (Render.cpp). Within a buffer no core step
// changes its settings, so the states it carries stay in locals.

namespace q9host {

// Each pick-up's delay in ms is scale * (offset + slope * position): the near
// ones a (1 + m), the far ones b - a m.
struct PickUpDelays {
    RotarySpeaker::Quad scale, offset, slope;
};
constexpr PickUpDelays kHornDelays = {
    {0.44f, 1.0f, 0.44f, 1.0f}, {1.0f, 1.54f, 1.0f, 1.54f}, {1.0f, -0.44f, 1.0f, -0.44f}};
constexpr PickUpDelays kDrumDelays = {{0.4f, 1.0f, 0.4f, 1.0f}, {1.0f, 1.62f, 1.0f, 1.62f}, {1.0f, -0.4f, 1.0f, -0.4f}};
// The horn pick-ups' cut-offs in Hz: 2800 - 840 m near, 2350 + 705 m far.
constexpr RotarySpeaker::Quad kHornCutoff = {2800.0f, 2350.0f, 2800.0f, 2350.0f};
constexpr RotarySpeaker::Quad kHornCutoffSlope = {-840.0f, 705.0f, -840.0f, 705.0f};

// The four pick-ups' reads of a ring, each linearly interpolated between the
// samples at its delay behind `write` (0 reads that sample): `delayAt0` +
// `delaySlope` x position samples.
[[gnu::always_inline]] inline RotarySpeaker::Quad readRing(const float* ring, int32_t write,
    RotarySpeaker::Quad delayAt0, RotarySpeaker::Quad delaySlope, RotarySpeaker::Quad position)
{
    using QuadIndex = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
    constexpr int32_t mask = RotarySpeaker::kRingSize - 1;
    const RotarySpeaker::Quad x = delayAt0 + delaySlope * position;
    const QuadIndex k = __builtin_convertvector(x, QuadIndex);
    RotarySpeaker::Quad r0, r1;
    for (int j = 0; j < 4; ++j) {
        r0[j] = ring[(write - k[j]) & mask];
        r1[j] = ring[(write - k[j] - 1) & mask];
    }
    return r0 + (x - __builtin_convertvector(k, RotarySpeaker::Quad)) * (r1 - r0);
}

// The rotary speaker: a crossover at 784 Hz sends the treble to a rotating
// horn and the bass to a rotating drum. Each rotor's position moves four
// pick-ups along a short delay line (pitch), scales their gains (level) and,
// for the horn, moves the cut-off of a low-pass per pick-up (brightness).
// The positions follow the motion of the last glide end linearly. `ms` is
// host samples per millisecond, `step` the angular step of a host sample.
[[gnu::always_inline]] inline void rotarySpeaker(
    RotarySpeaker& s, float ms, float step, const float* w, float* left, float* right, int frames)
{
    using Quad = RotarySpeaker::Quad;
    constexpr int32_t mask = RotarySpeaker::kRingSize - 1;
    RotarySpeaker::Carry c = s.carry;
    float* hornRing = s.horn.ring;
    float* drumRing = s.drum.ring;
    const float xoverF = s.xoverF, xoverQ = s.xoverQ;
    const float hornToneF = s.horn.toneF, hornToneQ = s.horn.toneQ;
    const float drumToneF = s.drum.toneF, drumToneQ = s.drum.toneQ;
    const float xoverKeep = 1.0f - xoverF * xoverQ;
    const float hornToneKeep = 1.0f - hornToneF * hornToneQ, hornToneIn = hornToneF * hornToneQ;
    const float drumToneKeep = 1.0f - drumToneF * drumToneQ, drumToneIn = drumToneF * drumToneQ;
    const Quad hornMStep = s.horn.positionStep, drumMStep = s.drum.positionStep;
    const Quad hornGain = s.horn.gain, hornDepth = s.horn.depth;
    const Quad drumGain = s.drum.gain, drumDepth = s.drum.depth;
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
        const float high = w[i] - xoverQ * c.xoverBand - c.xoverLow;
        svfStep(c.xoverBand, c.xoverLow, xoverKeep, xoverF, xoverF * w[i]);

        svfStep(c.hornToneBand, c.hornToneLow, hornToneKeep, hornToneF, hornToneIn * high);
        c.hornPosition += hornMStep;
        hornRing[c.hornWrite] = high + 3.467f * c.hornToneBand;

        // Each horn pick-up has its own low-pass.
        const Quad in = readRing(hornRing, c.hornWrite, hornAt0, hornSlope, c.hornPosition) *
            (hornGain - hornDepth * c.hornPosition);
        const Quad fc = fcAt0 + fcSlope * c.hornPosition;
        svfStep(c.hornBand, c.hornLow, 1.0f - 0.56f * fc, fc, fc * in);
        c.hornWrite = (c.hornWrite + 1) & mask;

        svfStep(c.drumToneBand, c.drumToneLow, drumToneKeep, drumToneF, drumToneIn * c.xoverLow);
        c.drumPosition += drumMStep;
        drumRing[c.drumWrite] = c.xoverLow + 6.08f * c.drumToneBand;

        const Quad d = readRing(drumRing, c.drumWrite, drumAt0, drumSlope, c.drumPosition) *
            (drumGain - drumDepth * c.drumPosition);
        c.drumWrite = (c.drumWrite + 1) & mask;

        // The far pick-ups (2, 4, 6, 8) reach both channels; each rotor's
        // pick-ups are summed with the other's of the same place first.
        const Quad both = c.hornLow + d;
        const float shared = both[1] + both[3];
        left[i] = both[0] + shared;
        right[i] = both[2] + shared;
    }
    s.carry = c;
}

}  // namespace q9host
