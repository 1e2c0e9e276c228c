#pragma once

#include <cstdint>
#include <vector>

// One channel or system event of a Standard MIDI File at its absolute tick.
struct MidiFileEvent {
    std::int32_t tick;
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
};

// A tempo change: beats per minute from the file's microseconds per quarter
// note, with its fraction (666667 us is 90 BPM, not 89).
struct MidiFileTempo {
    std::int32_t tick;
    float bpm;
};

// A track's events: [first, end) of the song's event array.
struct MidiFileTrack {
    std::int32_t first;
    std::int32_t end;
};

// A whole loaded file, built on the GUI thread and then handed to the audio
// side as one piece. Only the cursors change after that, and only on the audio
// side: they are sized here so that playing never allocates.
struct TMidiSong {
    std::vector<MidiFileEvent> events;  // track after track, each in tick order
    std::vector<MidiFileTempo> tempos;  // sorted by tick
    std::vector<MidiFileTrack> tracks;
    std::vector<std::int32_t> cursors;  // one per track: its next event
    std::int32_t length = 1;  // the largest end-of-track tick, at least 1
    std::int32_t division = 96;  // ticks per quarter note (SMPTE: see clocksPerTick)
    bool smpte = false;  // ticks are fractions of a second, not of a beat
    double clocksPerTick = 0.25;  // MIDI clocks (24 per quarter note) per tick
    // Set by the player when it hands the song over: songs handed over later
    // have higher numbers.
    std::uint64_t generation = 0;
};
