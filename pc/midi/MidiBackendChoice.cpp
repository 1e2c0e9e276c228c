/*
 * Picks the MIDI backend from Q9_MIDI_BACKEND.
 */
#include "MidiBackendChoice.h"

#include "platform/alsa/SeqMidiBackend.h"
#include "platform/jack/JackMidiBackend.h"

#include <cstdlib>
#include <string>

std::unique_ptr<midiport::Backend> ChooseMidiBackend()
{
    const char* forced = std::getenv("Q9_MIDI_BACKEND");
    std::string choice = forced ? forced : "";
    if (choice == "none")
        return nullptr;
    // When unset or unknown, the sequencer is tried first, then JACK; "alsa" stops after the
    // sequencer, and "jack" skips it.
    if (choice != "jack")
        if (auto sequencer = midiport::MakeSeqMidiBackend())
            return sequencer;
    if (choice == "alsa")
        return nullptr;
    return midiport::MakeJackMidiBackend();
}
