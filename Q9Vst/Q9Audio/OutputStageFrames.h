#pragma once

#include <bit>
#include <cstdint>

#include "OutputStage.h"
#include "Overdrive.h"
#include "OverdriveFrames.h"
#include "SvfStep.h"

// The output stage's frames, inlined into each build of the render code
// (Render.cpp): its gain's ramp within the tone generation's core steps
// (ToneStages.h), its host-rate frames within the host-rate stages
// (HostStages.h).

namespace q9tone {

// One step of the output gain's ramp: on by `step` until it passes `target`,
// which it then holds.
[[gnu::always_inline]] inline void rampOutputGain(float& now, float& step, float target)
{
    now += step;
    if ((now - target) * step > 0.0f) {
        now = target;
        step = 0.0f;
    }
}

}  // namespace q9tone

namespace q9host {

// Between the tone generation and the rotary speaker: the body boost around
// 494 Hz, the overdrive `d` (OverdriveFrames.h), the "Bright" low-pass, the
// volume and the overdrive's level normalisation, into `w`. Each frame's
// input y is interpolated between the two newest core samples: frame i is at
// `phase` + i host samples past the core sample `cores[1]`, which follows
// `cores[0]`, within core samples of `mask` + 1 host samples. Interpolating
// here, not in a pass of its own, costs the loop nothing: it waits for the
// overdrive anyway.
[[gnu::always_inline]] inline void outputStage(
    OutputStage& o, Overdrive& d, int32_t mask, const float* cores, int phase, float* w, int frames)
{
    const int shift = std::popcount(uint32_t(mask));
    float bodyBand = o.bodyBand, bodyLow = o.bodyLow;
    float brightBand = o.brightBand, brightLow = o.brightLow;
    const float bodyF = o.bodyF, bodyQ = o.bodyQ, bodyGain = o.bodyGainNow;
    const float brightF = o.brightF, brightQ = o.brightQ, gain = o.volumeNow * d.norm;
    const float bodyKeep = 1.0f - bodyF * bodyQ, bodyIn = bodyF * bodyQ, brightKeep = 1.0f - brightF * brightQ;
    DriveFrames drive(d);
    for (int i = 0; i < frames; ++i) {
        const int pos = phase + i, k = pos >> shift, ph = pos & mask;
        const float y = o.upWeightNew[ph] * cores[k + 1] + o.upWeightOld[ph] * cores[k];
        svfStep(bodyBand, bodyLow, bodyKeep, bodyF, bodyIn * y);
        const float shaped = drive.step(y + bodyGain * bodyBand);
        svfStep(brightBand, brightLow, brightKeep, brightF, brightF * shaped);
        w[i] = brightLow * gain;
    }
    o.bodyBand = bodyBand;
    o.bodyLow = bodyLow;
    drive.store(d);
    o.brightBand = brightBand;
    o.brightLow = brightLow;
}

}  // namespace q9host
