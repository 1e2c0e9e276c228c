#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "TonewheelSet.h"

// The tonewheel-set file (*.tws): a 48-byte header, then the body with the
// set's tables in `TonewheelSet` order, `extraCount` reserved words before
// the reload tables, and the sample data at the end. Little-endian, no tag.
// Reading works on bytes already in memory; the plug-in and the tools open
// the files themselves.
namespace TonewheelFile {

// "OxQ9", first character in the most significant byte.
constexpr int32_t kMagic = int32_t('O') << 24 | int32_t('x') << 16 | int32_t('Q') << 8 | int32_t('9');
constexpr int32_t kPlayableKind = 2;
constexpr int kNameBytes = 32;
constexpr std::size_t kHeaderBytes = 48;
// Body bytes before the `extraCount` reserved words, and between them and
// the sample data.
constexpr std::size_t kTablesBytes = 16844;
constexpr std::size_t kCounterTablesBytes = 824;

struct Header {
    int32_t magic = 0;
    int32_t reserved = 0;
    int32_t id = 0;
    std::string name;  // up to the first NUL of the 32-byte field
    int32_t kind = 0;
};

enum class Verdict {
    ok,
    wrongMagic,  // not a tonewheel-set file
    wrongKind,  // kind 0 or 1: only kind 2 is played
    wrongToneCount,  // not 91 tones
    tooMuchData,  // more sample data than the sample area holds
    damaged,  // ends early or holds tables the engine cannot play
};

// Reads the header alone; false when there are fewer than 48 bytes.
bool readHeader(std::span<const uint8_t> bytes, Header& header);

// Reads a whole file into `set`, in the order of the checks the loader
// reports: magic, kind, tone count, data size, then that the file is whole
// and the set playable. `header` is filled as far as it could be read. `set`
// may be partly written even when the verdict is not `ok`.
Verdict readSet(std::span<const uint8_t> bytes, Header& header, TonewheelSet& set);

}  // namespace TonewheelFile
