#pragma once

#include <cstdint>

#include "TonewheelSet.h"

// The vibrato scanner's stage: its settings, its delay line and its 16
// delays, and the states its core steps carry. Its setup is in
// VibratoScanner.cpp, its core steps in VibratoScannerFrames.h, inlined into
// each build of the render code. The cross-fade of one pair of delays is a
// glide; its end also paces the engine's slow work.
struct VibratoScanner {
    static constexpr int32_t kRingSize = 64;

    // The emphasis, the glide's step and the delays at a core rate of
    // `coreSamplesPerMs`, from the set's profiles.
    void tune(const TonewheelSet& set, float coreSamplesPerMs);
    // Fills `taps` from the set's profiles for `depth` and a core rate.
    void buildTaps(const TonewheelSet& set, float coreSamplesPerMs);
    // Every state the signal keeps from one sample to the next, to silence.
    void clearSignals();

    // Settings in engine units: the depth (0 to 4, the profiles' scale) and
    // the shares of the delayed and the undelayed vibrato bus.
    float depth = 2.0f;
    float dryGain = 1.0f;
    float wetGain = 1.0f;

    // The undelayed share's first-difference lift and the bus's last sample.
    float emphasis = 0.0f;
    float prev = 0.0f;
    // The delay line and where the next sample goes.
    float ring[kRingSize] = {};
    int32_t write = 0;
    // The glide: the weights of the delay fading in and of the one fading
    // out, their reads in the ring, and the weights' step per core sample.
    float glideNewWeight = 0.0f;
    float glideOldWeight = 1.0f;
    int32_t glideOldRead = 0;
    int32_t glideNewRead = 0;
    float step = 0.005f;
    // The delays in core samples and the next to fade in.
    int32_t taps[TonewheelSet::kScannerTaps] = {};
    int32_t tapCursor = 0;
};
