#pragma once

#include <memory>
#include <vector>

#include "Q9AudioData.h"
#include "Q9ParameterTable.h"

// The tone engine on the in-memory sine set at one host rate, for measuring
// the effect stages: keys held from the start, stereo rendered in blocks,
// effect settings made as parameter values (0..1) through the door every
// parameter change of the plug-in takes into the engine.
struct Stereo {
    std::vector<float> left, right;
};

// Adds `more` to the end of `to`.
void append(Stereo& to, const Stereo& more);

struct EffectsRig {
    explicit EffectsRig(float hostRate = 48000.0f);

    // Holds an upper-manual key with one drawbar pulled (8' by default).
    void hold(int note, int drawbar = q9param::kEightFoot, int velocity = 100);
    // Frequency of the 8' wheel of a key in the sine set.
    static double toneOf(int note);

    Stereo render(double seconds);
    int frames(double seconds) const;

    // One parameter, index 0..53, as the plug-in applies it.
    void set(int index, float value);
    // Depth 0 to 4 and the "Vib Mix" value, through their parameters.
    void setVibrato(float depth, float mix);
    // Sets the rotary speaker and lets the mix ramps settle with the speaker
    // out of the path (its delay lines stay silent), then puts it in the path
    // unless told not to. The derived coefficients follow the others one ramp
    // late, so three ramp starts bring every pick-up to its place.
    void setRotary(float balance, float pan, float distance, float spread = 0.0f, bool inPath = true);
    // Both rotors turning steadily at these speeds (turns per second).
    void spinAt(float hornSpeed, float drumSpeed);

    float rate;
    std::unique_ptr<Q9AudioData> engine;
};
