#pragma once

#include <algorithm>
#include <bit>
#include <cmath>

#include "OverdriveFrames.h"
#include "Q9AudioData.h"
#include "RotarySpeakerFrames.h"
#include "SvfStep.h"

// The stages at the host rate, a short buffer at a time, inlined into each
// build of the render code (Render.cpp). Within a buffer no core step
// changes their settings, so each keeps its states in locals.

namespace q9host {

// Between the tone generation and the rotary speaker: the body boost around
// 494 Hz, the overdrive (OverdriveFrames.h), the "Bright" low-pass, the
// volume and the overdrive's level normalisation, into `w`. Each frame's
// input y is interpolated between the two newest core samples: frame i is at
// `phase` + i host samples past the core sample `cores[1]`, which follows
// `cores[0]`. Interpolating here, not in a pass of its own, costs the loop
// nothing: it waits for the overdrive anyway.
[[gnu::always_inline]] inline void outputStage(Q9AudioData& e, const float* cores, int phase, float* w, int frames)
{
    const int32_t mask = e.upsampleMask;
    const int shift = std::popcount(uint32_t(mask));
    float bodyBand = e.bodyBand, bodyLow = e.bodyLow;
    float brightBand = e.brightBand, brightLow = e.brightLow;
    const float bodyF = e.bodyF, bodyQ = e.bodyQ, bodyGain = e.bodyGainNow;
    const float brightF = e.brightF, brightQ = e.brightQ, gain = e.volumeNow * e.drive.norm;
    const float bodyKeep = 1.0f - bodyF * bodyQ, bodyIn = bodyF * bodyQ, brightKeep = 1.0f - brightF * brightQ;
    DriveFrames drive(e.drive);
    for (int i = 0; i < frames; ++i) {
        const int pos = phase + i, k = pos >> shift, ph = pos & mask;
        const float y = e.upWeightNew[ph] * cores[k + 1] + e.upWeightOld[ph] * cores[k];
        svfStep(bodyBand, bodyLow, bodyKeep, bodyF, bodyIn * y);
        const float shaped = drive.step(y + bodyGain * bodyBand);
        svfStep(brightBand, brightLow, brightKeep, brightF, brightF * shaped);
        w[i] = brightLow * gain;
    }
    e.bodyBand = bodyBand;
    e.bodyLow = bodyLow;
    drive.store(e.drive);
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
