#pragma once

#include "platform/midi/MidiBackend.h"

#include <memory>

// The system's MIDI ports: the ALSA sequencer if it opens, else JACK if a
// server answers, else none (null). Q9_MIDI_BACKEND = "alsa", "jack" or
// "none" forces one.
std::unique_ptr<midiport::Backend> ChooseMidiBackend();
