#pragma once

#include <span>

#include "EffectsRig.h"

// One pick-up of each rotor heard alone: with the pan at 0 the horn's far
// pick-up (delay 1.54 - 0.44 m ms, gain 1 + D m) is all the right channel
// carries of a treble tone, and the drum's far pick-up (delay 1.62 - 0.4 m,
// gain 1 + D m) all the left channel carries of a bass tone.
enum class Rotor { kHorn, kDrum };

struct RotorPickUp {
    Rotor rotor;
    int key;
    float balance;
    double farDelayMs;  // how far the curve moves the pick-up's delay

    // Holds the pick-up's key and sets the rotary speaker so that it sounds alone.
    void setUp(EffectsRig& rig, float distance = 0.5f) const;
    std::span<const float> channel(const Stereo& s) const { return rotor == Rotor::kHorn ? s.right : s.left; }
    double tone() const { return EffectsRig::toneOf(key); }
};

inline constexpr RotorPickUp kHornPickUp {Rotor::kHorn, 96, 1.0f, 0.44};  // 2100 Hz
inline constexpr RotorPickUp kDrumPickUp {Rotor::kDrum, 55, 0.0f, 0.4};  // 200 Hz

// Samples per amplitude window: whole periods of both tones at 48 kHz.
inline constexpr std::size_t kRotorWindow = 480;

// Speed a rotor turns at in the rig.
inline float& speedOf(EffectsRig& rig, Rotor r)
{
    return r == Rotor::kHorn ? rig.engine->rotor.horn.speed : rig.engine->rotor.drum.speed;
}
inline float& targetOf(EffectsRig& rig, Rotor r)
{
    return r == Rotor::kHorn ? rig.engine->rotor.horn.targetSpeed : rig.engine->rotor.drum.targetSpeed;
}
