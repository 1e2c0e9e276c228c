#pragma once

#include <cstdint>

#include "TonewheelSet.h"

class Q9AudioData;

// The rotary speaker's stage: its settings, its two rotors and the states its
// frames carry. Its setup, motion and mix are in RotarySpeaker.cpp, its
// frames in RotarySpeakerFrames.h, inlined into each build of the render code.
struct RotarySpeaker {
    // A rotor's four pick-ups side by side, in the order 1 2 3 4 (horn) or
    // 5 6 7 8 (drum): the near and far pick-up of the first position, then of
    // the second.
    using Quad = float __attribute__((vector_size(4 * sizeof(float))));
    static constexpr int32_t kRingSize = 256;

    struct Rotor {
        float slowSpeed = 0.7f;
        float fastSpeed = 7.0f;
        float targetSpeed = 0.0f;
        float accel = 0.0f;  // share of the way to the target speed per glide
        float speed = 0.0f;  // turns per second
        float phase = 0.0f;  // 128 units per turn
        // Where the second position's curve value stands for the editor.
        float display = 0.0f;
        // The low-pass that shapes the sound the rotor receives: its note
        // and coefficients.
        float toneNote = 0.0f;
        float toneF = 0.0f, toneQ = 0.0f;
        // Each pick-up's level is gain - depth x its position; both follow
        // the mix ramps by their steps.
        Quad gain = {}, depth = {};
        Quad gainStep = {}, depthStep = {};
        // Per host frame, how far each pick-up's position moves towards its
        // curve value of the latest glide end.
        Quad positionStep = {};
        float ring[kRingSize] = {};
    };

    // What the frames carry from one run of frames to the next.
    struct Carry {
        float xoverBand = 0.0f, xoverLow = 0.0f;
        float hornToneBand = 0.0f, hornToneLow = 0.0f;
        float drumToneBand = 0.0f, drumToneLow = 0.0f;
        Quad hornBand = {}, hornLow = {};  // each horn pick-up's low-pass
        Quad hornPosition = {}, drumPosition = {};
        int32_t hornWrite = 0, drumWrite = 0;
    };

    // The crossover's, the horn tone's and the drum tone's coefficients at
    // the engine's host rate and the rotors' tone notes.
    void tune(const Q9AudioData& engine);
    // The rotors' target speeds from `fast`.
    void aimSpeeds();
    // Starts the 20 ms ramps of the pick-ups' gains and depths, `r` of the
    // way per core sample, towards the balance, pan and distance.
    void startMixRamp(float r);
    void mixRampStep();
    // At a glide end: each rotor's speed and position move on, and the
    // positions the pick-ups head for follow the set's modulation curve;
    // `perHostSample` is 1.001 times the share of a glide that one host
    // frame takes, so that the positions arrive within the glide.
    void move(const float (&curve)[TonewheelSet::kRotorSteps], float perHostSample);
    // The rotors' phases of a suspend's reset, half the spread either side
    // of a quarter turn.
    void resetPhases();
    // Every state the signal keeps from frame to frame, to silence.
    void clearSignals();

    int32_t on = 0;  // in the signal path
    // 1 while a fade out ends with the speaker switched in, 2 switched out.
    int32_t switching = 0;
    int32_t fast = 0;
    float balance = 0.5f;  // horn against drum
    float pan = 0.5f;
    float distance = 0.5f;  // how far the positions move the levels
    float spread = 0.5f;  // phase units between the two positions
    Rotor horn {.targetSpeed = 7.0f, .accel = 0.1f, .speed = 7.0f, .toneNote = 95.0f};
    Rotor drum {.targetSpeed = 6.0f, .accel = 0.01f, .speed = 6.0f, .toneNote = 59.2f};
    float xoverF = 0.0f, xoverQ = 0.0f;
    Carry carry;
};
