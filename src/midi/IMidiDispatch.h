#pragma once

// What the MIDI driver's thread hands each received short message to: the
// document's dispatch. type is bits 4 to 6 of the status byte (7 = system
// message), channel its low nibble. Runs on the MIDI thread; it must not
// block.
class IMidiDispatch {
public:
    virtual ~IMidiDispatch() = default;
    virtual void DispatchMidi(int type, int channel, int data1, int data2) = 0;
};
