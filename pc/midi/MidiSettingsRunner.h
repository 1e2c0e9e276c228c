#pragma once

class IMultiMediaMidi;

// The host installs the "MIDI Settings" dialog here once its dialog layer
// stands; the driver's ShowSettingsDialog runs it modally. Without one the
// call does nothing.
using MidiSettingsRunner = void (*)(IMultiMediaMidi& driver);
void SetMidiSettingsRunner(MidiSettingsRunner runner);
MidiSettingsRunner GetMidiSettingsRunner();
