#pragma once

#include <memory>

#include "TonewheelSet.h"

// A playable tonewheel set of pure sines, built in memory for engine tests.
// Wheel w sounds exactly `sineWheelFrequency(w)` Hz (a multiple of 25 Hz
// near the equal-tempered pitch of MIDI note 24 + w) at both core rates, so
// a tone's pitch is the same whatever the host rate. Every contact level is
// 1, every loading constant 2, the drawbar steps run linearly 0 to 1.
std::unique_ptr<TonewheelSet> makeSineTonewheelSet();

double sineWheelFrequency(int wheel);

// The wheel that drawbar d (0 to 8: 16', 5 1/3', 8', 4', 2 2/3', 2', 1 3/5',
// 1 1/3', 1') of a manual key touches; the six pedal drawbars use the first
// six footages.
int sineWheelOfKey(int drawbar, int key);
