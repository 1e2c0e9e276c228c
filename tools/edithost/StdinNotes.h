// Notes typed on the standard input, one a line: "note [velocity
// [channel]]" in decimal (velocity 100 and channel 1 when left out; velocity
// 0 releases). A reader thread parses them; the audio thread takes what
// came at its next block.
#pragma once

#include "VstRecords.h"

#include <mutex>
#include <vector>

class StdinNotes {
public:
    // Starts the reader; it ends with the input.
    void start();
    // Audio thread: the notes that came since the last call.
    std::vector<VstMidiEvent> take();

private:
    void read();

    std::mutex lock;
    std::vector<VstMidiEvent> pending;
};

// A line as a MIDI note-on; false for a line that is no note.
bool parseNoteLine(const char* line, VstMidiEvent& event);
