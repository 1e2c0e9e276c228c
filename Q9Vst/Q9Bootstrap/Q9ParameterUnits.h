#pragma once

class Q9AudioData;

// A drawbar, and the percussion harmonic that names one, stands at one of
// these positions above 0: position n is the value n / kQ9DrawbarPositions.
constexpr int kQ9DrawbarPositions = 8;
// "VibDpth" at 1.0 is this scanner depth.
constexpr float kQ9VibratoDepths = 4.0f;

// Puts one parameter value (0..1) into the engine in its own units: stores
// the fields, starts the ramps that keep the change free of clicks and marks
// the wheel mix dirty where the mix depends on the value. Indices 0..53;
// others change nothing. The hidden vibrato mode, which also reaches the
// edit buffer and the host, is the plug-in's own (`Q9::setParameter`).
// Runs on the audio thread, or while no block runs.
void applyParameterToEngine(Q9AudioData& data, int index, float value);
