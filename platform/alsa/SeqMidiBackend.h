#pragma once

#include "platform/midi/MidiBackend.h"

#include <memory>

// MIDI ports on the ALSA sequencer: the client "standhost" with one input
// and one output port; the other clients' ports (not System, not ours) as
// "<client>:<port>"; open = subscribe. Answers null, without a word, when
// the sequencer does not open (no /dev/snd/seq).
namespace midiport {

std::unique_ptr<Backend> MakeSeqMidiBackend();

}  // namespace midiport
