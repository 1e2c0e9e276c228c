#pragma once

#include <cstdint>

class Q9AudioData;

// The overdrive's stage: its settings, its curve, the state its frames carry
// and the ramp of its level normalisation. Its setup and slow work are in
// Overdrive.cpp, its frames in OverdriveFrames.h, inlined into each build of
// the render code.
struct Overdrive {
    // The curve on the exponential table's grid, both sides in one table:
    // the side below 0 (`expLookup` - `belowLevel`) from `kBelow`, the side
    // above (2 - `expLookup`) from `kAbove`, each for the table arguments -1
    // (the saturated end) to the largest its side can reach, and at `kRest`
    // a node of zeros, the curve before any frame. Beside each node's value
    // and slope, the curve's share in the next frame's table argument on
    // either side, as value and slope: times the state's coefficient, 2.5
    // and the side's 43.2808512 (above) or -36.067376 (below). Those follow
    // the host rate (`scaleCurve`).
    struct alignas(32) Node {
        float value, slope;
        float aboveValue, aboveSlope, belowValue, belowSlope;
    };
    static constexpr int kRest = 0;
    static constexpr int kBelow = 2;
    static constexpr int kAbove = kBelow + 1277;

    // The state as the frames carry it from frame to frame, so that where a
    // run of frames starts changes no rounding: the state before the last
    // frame's curve, that curve, and the node and fraction it was read at.
    // `state` is what they make.
    struct Carry {
        float held = 0.0f, shaped = 0.0f;
        int32_t node = kRest;
        float fraction = 0.0f;
    };

    // The curve's nodes from the engine's exponential table.
    void buildCurve(const Q9AudioData& engine);
    // The curve's shares for the state's coefficient `stateCoef`.
    void scaleCurve();
    // Starts the 10 ms ramp of the normalisation towards its target.
    void startNormRamp(float coreSamplesPerMs);
    // One core sample of that ramp, while `normCount` is above 0.
    void normRampStep(const Q9AudioData& engine);
    // At a glide end: the state's denormal guard and the meter.
    void glideEnd();
    // The state and the meter, to silence.
    void clear();

    int32_t on = 0;
    float db = 0.0f;  // the gain set while on
    float gain = 0.0f;  // the gain into the curve, on or off
    float stateCoef = 0.0f;  // the state's share per host frame
    float state = 0.0f;
    Carry carry;
    // Follows the state's square at the glide ends, for the editor.
    float meter = 0.0f;
    // The output's gain that brings the curve's level back (`norm`), and the
    // input it is made from, ramped over `normCount` core samples.
    float norm = 1.0f;
    float normInput = 0.01f;
    float normTarget = 0.01f;
    float normStep = 0.0f;
    int32_t normCount = 0;
    // Where the side below 0 saturates: the table's own reading at 0, about
    // 2.4 (the interpolation between its nodes lies some 3e-5 above the
    // exponential there), so that both sides meet at 0. With a step at 0, the
    // builds' roundings of an input near 0 would pick different sides in the
    // tail of a note and read values apart by the step.
    float belowLevel = 0.0f;
    Node nodes[kAbove + 1261] = {};
};
