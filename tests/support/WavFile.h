#pragma once

#include <span>
#include <string>

// Writes 32-bit float WAV files, for looking at a failing test's sound.
namespace sound {

// One channel, or two when `right` is not empty (then as long as `left`).
// Returns false when the file cannot be written.
bool writeWav(const std::string& path, std::span<const float> left, std::span<const float> right, int sampleRate);

}  // namespace sound
