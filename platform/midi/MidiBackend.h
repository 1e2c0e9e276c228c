#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the host's MIDI driver needs of a system's MIDI ports. Devices are
// listed once, when the backend is made, by index; names are
// "<client>:<port>", so the driver can tell which outputs lead back to the
// client of an open input.
//
// Threads: the lists and Open/Close belong to the GUI thread. Read belongs
// to the MIDI thread. Write never blocks and never allocates; each lane has
// one writer thread at a time, so lanes are what makes several writers safe.
namespace midiport {

// Bytes as received from one input, in order; a system-exclusive message
// may come in several packets, and one packet may hold several messages.
struct Packet {
    static constexpr int kCapacity = 256;
    int input = 0;
    int size = 0;
    std::uint8_t bytes[kCapacity];
};

class Backend {
public:
    static constexpr int kLanes = 3;
    // The longest message (a system-exclusive one) that goes in and out
    // whole, as one event: as long as a MIDI input buffer holds.
    static constexpr int kLargestMessage = 10000;

    virtual ~Backend() = default;
    virtual const std::vector<std::string>& Inputs() const = 0;
    virtual const std::vector<std::string>& Outputs() const = 0;
    // 0 when opened, 1 when the system refused.
    virtual int OpenInput(int index) = 0;
    virtual int OpenOutput(int index) = 0;
    // 0 when closed, else the system's error code (the port stays open).
    virtual int CloseInput(int index) = 0;
    virtual int CloseOutput(int index) = 0;
    // Readable when packets wait; -1 when the backend has none.
    virtual int Descriptor() const = 0;
    // The next packet without waiting; false when none waits.
    virtual bool Read(Packet& packet) = 0;
    // One whole message (or system-exclusive chunk) to an open output; false
    // when it could not be queued.
    virtual bool Write(int lane, int output, const std::uint8_t* bytes, int count) = 0;
    // Whether the server the ports live on went away under them: they are
    // gone for good, and so are their connections.
    virtual bool ServerGone() const { return false; }
    // A backend of the same system made anew (its lists read again), for
    // one whose server went away; null while no server answers.
    virtual std::unique_ptr<Backend> Remake() const { return nullptr; }
};

}  // namespace midiport
