#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TonewheelSet.h"

// The tonewheel sets the build generated, and how the engine plays them.
namespace shipped {

std::vector<std::string> setFiles();
std::vector<uint8_t> fileBytes(const std::string& path);
// The set a file holds (the test fails when it is not playable).
std::unique_ptr<TonewheelSet> loadSet(const std::string& path);

// `samples` core samples of one wheel alone, played by the engine's core
// step at `coreRate` (22050 or 24000) on the dry bus, taken after the core
// output low-pass.
std::vector<float> playWheel(const TonewheelSet& set, int wheel, float coreRate, int samples);

// The frequency of the tone near `guess` (within a few Hz), from how far its
// phase turns between Hann-windowed stretches ever further apart: precise to
// well under 0.01 cent for a steady tone over a second or more.
double toneFrequency(const std::vector<float>& x, double sampleRate, double guess);

}  // namespace shipped
