// Notes of the editor's on-screen keys on their way to the engine: the GUI
// thread puts them in, the thread that holds the engine takes them out (the
// audio thread at its next block start). One producer, one consumer at a
// time; no lock, no allocation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

class Q9KeyQueue {
public:
    struct Note {
        std::uint8_t note;
        std::uint8_t velocity;
        std::uint8_t manual;
    };
    static constexpr unsigned kCapacity = 64;

    // False when fewer than 1 + keepFree slots are free: a press keeps a
    // slot for its release, so that a release always finds one.
    bool push(Note note, unsigned keepFree);
    bool pop(Note& note);

private:
    std::array<Note, kCapacity> slots {};
    std::atomic<unsigned> head {0};  // next to take
    std::atomic<unsigned> tail {0};  // next to fill
};
