#pragma once

#include <cstdint>

class Q9AudioData;

// The output stage: at the core rate the output low-pass and its gain; at
// the host rate the interpolation between core samples, the body boost
// around 494 Hz, the "Bright" low-pass and the volume, around the overdrive
// (a stage of its own). Its setup and ramps are in OutputStage.cpp, its
// frames in OutputStageFrames.h, inlined into each build of the render code.
struct OutputStage {
    // The interpolation weights for an oversampling factor of 1, 2 or 4 and
    // the filters' coefficients at the engine's rates.
    void tune(const Q9AudioData& engine, int32_t factor);
    // The "Bright" low-pass's coefficients at `brightNote`.
    void tuneBright(const Q9AudioData& engine);
    // Starts the 20 ms ramps of volume and body, `r` of the way per core
    // sample, towards `volumeTarget` and `bodyGain`.
    void startMixRamp(float r);
    void mixRampStep();
    // One core sample of the output gain's ramp (while `gainStep` is not 0).
    void gainRampStep();
    // The gain's ramp ended at its target at once (a suspend's reset).
    void endGainRamp();
    // At a glide end: the output low-pass's denormal guard.
    void glideEnd();
    // Every state the signal keeps from one sample to the next, to silence.
    void clearSignals();

    // Settings in engine units.
    float expression = 0.0f;
    float bodyGain = 0.0f;
    float bodyCompensation = 0.0f;
    float brightNote = 118.0f;
    float volume = 0.5f;
    // The volume the mix ramps head for: `volume`, or 0 while the rotary
    // speaker's switch fades out.
    float volumeTarget = 0.5f;

    // The output low-pass and its gain, at the core rate; the gain ramps by
    // `gainStep` towards `gainTarget`.
    float filterCoef = 0.0f;
    float filterState = 0.0f;
    float gainTarget = 0.01f;
    float gainStep = 0.0f;
    float gainNow = 0.005f;

    // At the host rate: the weights of the newest and the previous core
    // sample for each host sample within a core sample, the body boost's
    // and the "Bright" low-pass's coefficients and states, and the body
    // boost's gain and the volume as the mix ramps step them.
    float upWeightNew[4] = {};
    float upWeightOld[4] = {};
    float bodyF = 0.0f, bodyQ = 0.0f;
    float bodyBand = 0.0f, bodyLow = 0.0f;
    float bodyGainNow = 0.0f;
    float bodyStep = 0.0f;
    float brightF = 0.0f, brightQ = 0.0f;
    float brightBand = 0.0f, brightLow = 0.0f;
    float volumeNow = 0.327f;
    float volumeStep = 0.0f;
};
