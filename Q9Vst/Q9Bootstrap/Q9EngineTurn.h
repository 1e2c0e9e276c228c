#pragma once

#include <atomic>

// The engine is worked on by one thread at a time. The audio thread takes a
// turn for each of its host calls (processEvents, process,
// processReplacing) and never waits: while another thread has the engine it
// plays silence for that call. Another thread takes a turn only while the
// organ is suspended, to change a setting at once; it waits for a block
// that still runs to end, and gets no turn while the organ runs, so that the
// change goes to the audio thread's next block start instead. While a turn
// is open its thread counts as the engine's (a parameter change made there
// lands at once); a turn opened inside another on the same thread is part
// of it. (The base class's entries flush denormal numbers for the call's
// duration.)
class Q9EngineTurn {
public:
    enum Kind { kAudio, kSuspended };

    Q9EngineTurn(std::atomic<int>& holder, const std::atomic<int>& active, Kind kind);
    ~Q9EngineTurn();
    Q9EngineTurn(const Q9EngineTurn&) = delete;
    Q9EngineTurn& operator=(const Q9EngineTurn&) = delete;

    explicit operator bool() const { return held; }

    // The calling thread holds a turn.
    static bool onEngineThread() { return depth > 0; }
    // The calling thread holds the audio thread's turn (a host call).
    static bool onAudioThread() { return depth > 0 && audio; }

private:
    static inline thread_local int depth = 0;
    static inline thread_local bool audio = false;
    std::atomic<int>& holder;
    bool held = false;
    bool taken = false;  // this turn took the holder, not an outer one
    bool outerAudio;
};
