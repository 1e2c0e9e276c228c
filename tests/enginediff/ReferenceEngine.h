#pragma once

#include <cstdint>

class Q9AudioData;

// The tone engine's first form, kept to judge the fast one by: every host
// sample calls each stage in turn, the core step reads every active wheel on
// its own. It shares the engine's state and its slow work (glide ends, ramps,
// the rotors' motion), so that both can render the same plug-in's sound.
void referenceRender(Q9AudioData& engine, float* left, float* right, int32_t frames);
