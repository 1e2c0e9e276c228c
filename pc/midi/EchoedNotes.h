#pragma once

#include <atomic>
#include <cstdint>

// The notes MIDI Through passed on that nothing passed on since has ended,
// by channel: what a receiver still sounds when an output closes. The MIDI
// thread marks them; the GUI thread reads them to end them. No lock, no
// allocation.
class TEchoedNotes {
public:
    static constexpr int kChannels = 16;
    static constexpr int kNotes = 128;

    // MIDI thread: one message as it was echoed.
    void Passed(const std::uint8_t* bytes, int count);
    // Any thread: a note-off (status, note, velocity 0) for each note still
    // on, into offs (room for kChannels * kNotes * 3 bytes); answers the
    // bytes written.
    int NoteOffs(std::uint8_t* offs) const;

private:
    static constexpr int kWords = kNotes / 32;

    std::atomic<std::uint32_t> on_[kChannels][kWords] = {};
};
