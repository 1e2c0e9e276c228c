#pragma once

#include "platform/midi/MidiBackend.h"

#include <memory>

// MIDI ports on a running JACK server: the client "standhost-midi" with one
// input port "midi_in" that every open input is connected to, and one output
// port per open output. Answers null, without a word on standard error, when
// no server answers.
namespace midiport {

std::unique_ptr<Backend> MakeJackMidiBackend();

}  // namespace midiport
