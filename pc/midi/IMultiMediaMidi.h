#pragma once

#include "src/base/TStr.h"
#include "src/midi/IMidiInOut.h"

// The driver's ports as the MIDI Settings dialog sees them. A device is its
// index in the list made at start; a name stands for the first device of
// that name. Opens answer 0 opened, 1 failed, -1 no such device, 2 already
// open; closes 0 closed, -1 not open, else the system's code (still open).
class IMultiMediaMidi : public virtual IMidiInOut {
public:
    virtual int GetInDeviceCount() = 0;
    virtual TStr GetInDeviceName(int index) = 0;
    virtual int GetOpenInDeviceCount() = 0;
    virtual TStr GetOpenInDeviceName(int index) = 0;
    virtual int OpenInDevice(int id) = 0;
    virtual int CloseInDevice(int id) = 0;
    virtual int GetOutDeviceCount() = 0;
    virtual TStr GetOutDeviceName(int index) = 0;
    virtual int GetOpenOutDeviceCount() = 0;
    virtual TStr GetOpenOutDeviceName(int index) = 0;
    virtual int OpenOutDevice(int id) = 0;
    virtual int CloseOutDevice(int id) = 0;
    virtual int GetInDeviceId(TStr name) = 0;
    virtual int GetOutDeviceId(TStr name) = 0;
};
