#pragma once

#include <filesystem>
#include <vector>

// The left channel of a raw capture of the ALSA "file" PCM (16-bit stereo)
// in units of 1.0, from its first sound to its last: a port primes the
// device with silence before the first block, and the blocks rendered after
// the processing halted at the stop are silent too. Neither is a gap.
std::vector<float> RawCaptureLeft(const std::filesystem::path& file);
