// What the instrument's note handling, all-notes-off and program choice
// hand to the editor's keyboards. Notes are written by whichever thread holds
// the engine (the audio thread, or another while the organ is suspended),
// read at the editor's idle; no lock, no allocation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

class Q9KeyMailbox {
public:
    static constexpr int kManuals = 3;  // upper, lower, pedal
    static constexpr int kNotes = 128;
    static constexpr unsigned kUpperRow = 1;  // the current preset changed
    static constexpr unsigned kLowerRow = 2;  // the marked preset key changed

    // --- Writers -------------------------------------------------------------
    // A note of a manual as received (0 = released); others are ignored. The
    // reader sees it from the next `send` on. Both belong to the thread that
    // holds the engine.
    void showKey(int manual, int note, int velocity);
    // Hands the notes shown since the last send to the reader, at the end of
    // each call that played notes: one atomic step per manual and half, not
    // one per note of a block full of them.
    void send();
    // Every key of the three manuals goes dark; notes shown before are
    // forgotten (any thread).
    void releaseAll();
    void showRow(unsigned row) { rows.fetch_or(row, std::memory_order_release); }

    // --- The reader ----------------------------------------------------------
    // Counts releaseAll; read it before taking the notes.
    unsigned releases() const { return releaseCount.load(std::memory_order_acquire); }
    // The notes of a manual shown since the last call, as bits 0..63 of
    // notes 64 x half onwards.
    std::uint64_t takeChanged(int manual, int half);
    int velocity(int manual, int note) const;
    unsigned takeRows() { return rows.exchange(0, std::memory_order_acquire); }

private:
    void forgetUnsentBeforeRelease();

    std::array<std::array<std::atomic<std::uint8_t>, kNotes>, kManuals> velocities {};
    std::array<std::array<std::atomic<std::uint64_t>, 2>, kManuals> changed {};
    // The notes shown and not yet sent, and the release count they came
    // after: the engine thread's own.
    std::array<std::array<std::uint64_t, 2>, kManuals> unsent {};
    unsigned unsentReleases = 0;
    std::atomic<unsigned> releaseCount {0};
    std::atomic<unsigned> rows {0};
};
