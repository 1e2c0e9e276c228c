#pragma once

#include <algorithm>
#include <bit>
#include <cmath>

#include "Q9AudioData.h"
#include "RotarySpeakerFrames.h"
#include "SvfStep.h"

// The stages at the host rate, a short buffer at a time, inlined into each
// build of the render code (Render.cpp). Within a buffer no core step
// changes their settings, so each keeps its states in locals.

namespace q9host {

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

// Every host-rate stage after the interpolation: the output stage into `w`,
// then the rotary speaker, or with the speaker out of the path the same
// signal on both channels.
[[gnu::always_inline]] inline void outputAndSpeaker(
    Q9AudioData& e, const float* cores, int phase, float* w, float* left, float* right, int frames)
{
    outputStage(e, cores, phase, w, frames);
    if (e.rotor.on != 0) {
        rotarySpeaker(e.rotor, e.hostSamplesPerMs, e.hostAngularStep, w, left, right, frames);
    } else {
        std::copy_n(w, frames, left);
        std::copy_n(w, frames, right);
    }
}

}  // namespace q9host
