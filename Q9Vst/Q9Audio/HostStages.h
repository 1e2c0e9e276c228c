#pragma once

#include <algorithm>

#include "OutputStageFrames.h"
#include "Q9AudioData.h"
#include "RotarySpeakerFrames.h"

// The stages at the host rate, a short buffer at a time, inlined into each
// build of the render code (Render.cpp). Within a buffer no core step
// changes their settings, so each keeps its states in locals.

namespace q9host {

// Every host-rate stage after the interpolation: the output stage into `w`,
// then the rotary speaker, or with the speaker out of the path the same
// signal on both channels.
[[gnu::always_inline]] inline void outputAndSpeaker(
    Q9AudioData& e, const float* cores, int phase, float* w, float* left, float* right, int frames)
{
    outputStage(e.output, e.drive, e.upsampleMask, cores, phase, w, frames);
    if (e.rotor.on != 0) {
        rotarySpeaker(e.rotor, e.hostSamplesPerMs, e.hostAngularStep, w, left, right, frames);
    } else {
        std::copy_n(w, frames, left);
        std::copy_n(w, frames, right);
    }
}

}  // namespace q9host
