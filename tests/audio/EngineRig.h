#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Q9AudioData.h"

// A tone engine playing the in-memory sine set at one host rate, with its
// output gain fixed and the output stage at its initial settings, and ways to
// render it as a host would: in blocks, with key changes at their own frames.
// Settings are made as parameter values through the door every parameter
// change of the plug-in takes into the engine.
struct KeyChange {
    int frame;
    int manual;
    int note;
    int velocity;
};

// Block sizes for successive host calls: called with the call's index.
using BlockCutter = std::function<int(int call)>;

// Small enough to keep the overdrive in its nearly linear range.
constexpr float kRigOutputGain = 1e-4f;
// Levels at that gain: a key or partial that sounds is well above
// `kAudible`; silence is below `kSilence` (the anti-denormal offsets of the
// filters leave a residue near 3e-6).
constexpr double kAudible = 1e-4;
constexpr double kSilence = 1e-5;

struct EngineRig {
    explicit EngineRig(float hostRate);

    // Renders `frames` frames (left channel), applying each change at its
    // frame and rebuilding the mix there, with blocks cut by `cutter`.
    std::vector<float> render(
        int frames, const std::vector<KeyChange>& changes = {}, const BlockCutter& cutter = [](int) { return 512; });

    // One parameter, index 0..53, as the plug-in applies it.
    void set(int index, float value);
    // Drawbar 0.. of a manual (0 upper, 1 lower, 2 pedal) to a value; the
    // sine set's steps make the value the drawbar's gain.
    void pull(int manual, int drawbar, float value);
    // Every drawbar of a manual to the same value.
    void pullAll(int manual, float value);

    float rate;
    std::unique_ptr<Q9AudioData> engine;
};

// Frames of `seconds` at a rate.
int framesOf(double seconds, double rate);
