#pragma once

class Q9AudioData;

// Puts one parameter value (0..1) into the engine in its own units: stores
// the fields, starts the ramps that keep the change free of clicks and marks
// the wheel mix dirty where the mix depends on the value. Indices 0..53;
// others change nothing. The hidden vibrato mode, which also reaches the
// edit buffer and the host, is the plug-in's own (`Q9::setParameter`).
// Runs on the audio thread, or while no block runs.
void applyParameterToEngine(Q9AudioData& data, int index, float value);
