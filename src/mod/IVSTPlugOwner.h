#pragma once

#include "platform/vst2/VstRecords.h"

#include <cstdint>

// What the plug-in wrapper needs of the MIDI driver: everything the plug-in
// sends leaves on the upper manual's channel, to every output. Send runs on
// the audio thread and must not block.
class IMidiSend {
public:
    virtual ~IMidiSend() = default;
    // 0 to 15.
    virtual int GetUpperChannel() = 0;
    // message: status in the low byte, then data 1 and data 2; port 0 = all.
    virtual void Send(int port, std::uint32_t message) = 0;
};

// What the plug-in wrapper needs of the clock: the time information the
// plug-in asks for. The record stays the clock's and valid while it lives.
class ITimeInfoSource {
public:
    virtual ~ITimeInfoSource() = default;
    virtual VstTimeInfo* GetTimeInfo() = 0;
};

// The document that owns the wrapper, for its MIDI driver and clock; either
// may be null.
class IVSTPlugOwner {
public:
    virtual ~IVSTPlugOwner() = default;
    virtual IMidiSend* GetMidiDriver() = 0;
    virtual ITimeInfoSource* GetMidiClock() = 0;
};
