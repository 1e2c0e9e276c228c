#pragma once

#include <vector>

struct SetRecipe;

// One turn of a wheel's shaft as the wheel's pickup delivers it, sampled at a
// core rate in `loopSamples` samples, in the order they are played. The wave
// is band-limited below the core rate's Nyquist frequency and lifted by the
// inverse of the engine's core output low-pass, so that the wheel sounds at
// its model level after that filter.
std::vector<float> wheelLoop(const SetRecipe& recipe, int wheel, int loopSamples, double coreRate);
