#pragma once

#include "platform/midi/MidiBackend.h"

#include <cstdint>

// Where a parsed input goes: each short message whole (status first, data
// bytes by the status's length), a system-exclusive message whole as long
// as a backend carries one whole, a longer one in chunks of that length.
class IParsedMidi {
public:
    virtual ~IParsedMidi() = default;
    virtual void ShortMessage(const std::uint8_t* bytes, int count) = 0;
    virtual void SysExChunk(const std::uint8_t* bytes, int count) = 0;
};

// Splits one input's byte stream into messages: running status, real-time
// bytes between the bytes of another message, system-exclusive messages
// across packets. A data byte without a status is dropped. Allocates nothing.
class MidiInputParser {
public:
    static constexpr int kSysExChunk = midiport::Backend::kLargestMessage;

    void Feed(const std::uint8_t* bytes, int count, IParsedMidi& out);

private:
    void FlushSysEx(IParsedMidi& out);

    std::uint8_t message_[3] = {};
    int have_ = 0;
    int need_ = 0;
    bool inSysEx_ = false;
    std::uint8_t sysEx_[kSysExChunk];
    int sysExSize_ = 0;
};
