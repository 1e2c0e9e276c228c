#pragma once

#include <cstdint>
#include <vector>

class IFileName;

// The bytes of a tonewheel-set file, read through the foundation's file
// stream; the file errors ("Cannot open file $1.", ...) are raised. A set
// file is never longer than its header, tables, a full sample area and 64 Ki
// reserved words; bytes beyond that are left unread, so an outsized file
// cannot take the plug-in's memory.
std::vector<uint8_t> readTonewheelFileBytes(IFileName* file);
