#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "MidiSong.h"

// Reads a Standard MIDI File held in memory into a song. Files come from
// users, so every length is checked against the data: a damaged file is
// refused rather than half read, and nothing is ever read outside the bytes.
enum class MidiFileVerdict {
    ok,
    notMidiFile,  // the file does not begin with "MThd"
    damaged,  // its structure does not hold together
    noMemory,  // the song does not fit in memory
};

// The largest file the player reads; bigger ones are refused as too large
// for memory. Real songs are a few hundred kilobytes at most.
constexpr std::size_t kMaxMidiFileBytes = 16u << 20;

// Fills song (which must be empty) on ok; on any other verdict song is left
// empty.
MidiFileVerdict ParseMidiFile(std::span<const std::uint8_t> bytes, TMidiSong& song);
