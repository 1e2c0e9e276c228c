#pragma once

#include <cstdint>

class Q9AudioData;

// The key click and the percussion, the two sounds a key makes beside its
// wheels: their settings and the states their core steps carry. Their setup
// and slow work are in KeyTransients.cpp, their core steps in
// KeyTransientFrames.h, inlined into each build of the render code.
struct KeyTransients {
    // The click's emphasis, the percussion's high-pass and its decay at the
    // engine's core rate.
    void tune(const Q9AudioData& engine);
    // The percussion decay's per-core-sample rate, from its time and the
    // core rate.
    void updatePercussionRate(const Q9AudioData& engine);
    // A suspend's reset: no click sounds, its noise starts over, and the
    // percussion stands recharged.
    void resetForSuspend();
    // At a glide end: the percussion's denormal guards.
    void glideEnd();
    // Every state the signal keeps from one sample to the next, to silence.
    void clearSignals();

    // Settings in engine units.
    float keyClickLevel = 0.0f;
    float percussionVolumeDb = 0.0f;
    float percussionDecay = 40.0f;
    float percussionLevel = 0.0f;
    int32_t percussionHarmonic = 4;
    int32_t percussionOn = 0;

    // The click: core samples left of it, its noise's shift register, the
    // noise's first-difference emphasis and its last sample, and its gains
    // on the vibrato, dry and percussion buses.
    int32_t clickRemaining = 0;
    uint32_t noiseState = 1;
    float clickEmphasis = 0.0f;
    float clickPrevNoise = 0.0f;
    float clickVibGain = 0.0f;
    float clickDryGain = 0.0f;
    float clickPercGain = 0.0f;

    // The percussion: its envelope heads for `percTarget` by `percRate` per
    // core sample; its high-pass's state and coefficient.
    float percTarget = 0.0f;
    float percRate = 0.0f;
    float percEnvelope = 0.0f;
    float percFilterState = 0.0f;
    float percFilterCoef = 0.0f;
};
