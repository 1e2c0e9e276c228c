/*
 * Turns typed lines into MIDI note-on events: a detached reader thread parses standard input into
 * pending under lock, and the audio thread swaps the list out with take.
 */
#include "StdinNotes.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

bool parseNoteLine(const char* line, VstMidiEvent& event)
{
    int note = -1;
    int velocity = 100;
    int channel = 1;
    // sscanf stops at the first field it cannot read, so missing fields keep their defaults: "60"
    // gives note 60, velocity 100, channel 1. A result below 1 (no leading number, or -1 on an
    // empty line) rejects the line.
    const int read = std::sscanf(line, "%d %d %d", &note, &velocity, &channel);
    if (read < 1 || note < 0 || note > 127 || velocity < 0 || velocity > 127 || channel < 1 || channel > 16)
        return false;
    event = {};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    // Note-on status for channels 1 to 16 is 0x90 to 0x9F; "64 0 2" gives 0x91 0x40 0x00, a
    // release.
    event.midiData[0] = static_cast<char>(0x90 + channel - 1);
    event.midiData[1] = static_cast<char>(note);
    event.midiData[2] = static_cast<char>(velocity);
    return true;
}

void StdinNotes::start()
{
    // The thread is detached and keeps using this, so the object must outlive the input.
    std::thread(&StdinNotes::read, this).detach();
}

void StdinNotes::read()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        VstMidiEvent event;
        if (!parseNoteLine(line.c_str(), event)) {
            std::fprintf(stderr, "edithost: not a note: %s (note [velocity [channel]])\n", line.c_str());
            continue;
        }
        // The lock is held only for the push, so take never waits on parsing.
        std::lock_guard guard(lock);
        pending.push_back(event);
    }
}

std::vector<VstMidiEvent> StdinNotes::take()
{
    std::vector<VstMidiEvent> taken;
    std::lock_guard guard(lock);
    // Swapping under the lock leaves pending empty, so each note is returned once.
    taken.swap(pending);
    return taken;
}
