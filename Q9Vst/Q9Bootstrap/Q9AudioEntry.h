#pragma once

// One per host call that runs on the audio thread (processEvents, process,
// processReplacing). While one is open the calling thread counts as the
// plug-in's audio thread: a parameter change made there (by MIDI) reaches
// the engine at once, while one from any other thread waits for the next
// block start. (The base class's entries flush denormal numbers for the
// call's duration.)
class Q9AudioEntry {
public:
    Q9AudioEntry() : outer(inside) { inside = true; }
    ~Q9AudioEntry() { inside = outer; }
    Q9AudioEntry(const Q9AudioEntry&) = delete;
    Q9AudioEntry& operator=(const Q9AudioEntry&) = delete;

    static bool onAudioThread() { return inside; }

private:
    static inline thread_local bool inside = false;
    bool outer;
};
