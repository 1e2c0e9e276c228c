#pragma once

#include <atomic>

namespace midiport {
class Backend;
}

// The open ports as the MIDI thread and the senders see them: a snapshot
// that is never changed once published. The GUI thread makes a new one for
// every change and frees the old one once no reader holds it.
struct TOpenPorts {
    static constexpr int kMax = 64;

    // The system the devices below belong to: a backend that is replaced
    // is freed only once no reader holds a snapshot that names it.
    midiport::Backend* backend = nullptr;

    // Device indexes in the order of opening.
    struct TList {
        int devices[kMax] = {};
        int count = 0;

        // The entry of a device, or -1.
        int Find(int device) const;
        void Remove(int entry);
    };

    TList inputs;
    TList outputs;
    // Whether MIDI Through may echo to this output: not when it leads back
    // to the client of an open input.
    bool echo[kMax] = {};
};

class TOpenPortsCell {
public:
    TOpenPortsCell();
    ~TOpenPortsCell();
    TOpenPortsCell(const TOpenPortsCell&) = delete;
    TOpenPortsCell& operator=(const TOpenPortsCell&) = delete;

    // Holds the current snapshot for as long as it lives; any thread, no
    // lock, no allocation.
    class Reader {
    public:
        explicit Reader(const TOpenPortsCell& cell);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        const TOpenPorts& operator*() const { return *ports_; }
        const TOpenPorts* operator->() const { return ports_; }

    private:
        const TOpenPortsCell& cell_;
        const TOpenPorts* ports_;
    };

    // The writer's own view (GUI thread only).
    const TOpenPorts& Current() const { return *current_.load(); }
    // GUI thread: makes next current, then frees the old snapshot once every
    // reader that may hold it has let go (readers hold it for one message).
    void Publish(const TOpenPorts& next);

private:
    std::atomic<const TOpenPorts*> current_;
    mutable std::atomic<int> readers_ {0};
};
