// What an organ control adds to the kit's: the MIDI controller number that
// it sends when it moves (0 for controls that send none).
#pragma once

class OxVMidiControl {
public:
    virtual ~OxVMidiControl() = default;
    int midiController = 0;
};
