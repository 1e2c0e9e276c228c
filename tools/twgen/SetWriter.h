#pragma once

#include <cstdint>
#include <vector>

#include "TonewheelFile.h"

// The bytes of a tonewheel-set file holding `set` (wave starts written back
// as byte offsets, no reserved words before the reload tables).
std::vector<uint8_t> setFileBytes(const TonewheelFile::Header& header, const TonewheelSet& set);
