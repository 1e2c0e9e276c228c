#pragma once

#include "JackServer.h"

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// A MIDI client of the test: plays what it is given on "out", keeps what
// arrives on "in". With a partner, what arrives is played on the partner's
// "out" instead (a forwarding pair the driver cannot see as one).
class JackMidiClient {
public:
    JackMidiClient(const char* name, bool withIn, bool withOut);
    ~JackMidiClient();
    JackMidiClient(const JackMidiClient&) = delete;
    JackMidiClient& operator=(const JackMidiClient&) = delete;

    bool Opened() const { return client_ != nullptr; }
    // JACK's status of the open, for a test to show when it failed.
    int Status() const { return status_; }
    void ForwardTo(JackMidiClient& partner) { forward_ = &partner; }
    void Play(std::vector<std::uint8_t> bytes);
    // What arrived, waiting up to seconds for at least count messages.
    std::vector<std::vector<std::uint8_t>> Received(std::size_t count, double seconds);
    long Forwarded() const { return forwarded_; }
    // Cycles the server reported late since the client opened.
    int Xruns() const { return xruns_.load(); }

private:
    static int ProcessEntry(jack_nframes_t frames, void* self);
    void Process(jack_nframes_t frames);

    jack_client_t* client_ = nullptr;
    int status_ = 0;
    jack_port_t* in_ = nullptr;
    jack_port_t* out_ = nullptr;
    jack_ringbuffer_t* toPlay_ = nullptr;
    jack_ringbuffer_t* arrived_ = nullptr;
    JackMidiClient* forward_ = nullptr;
    std::atomic<long> forwarded_ {0};
    std::atomic<int> xruns_ {0};
    std::vector<std::vector<std::uint8_t>> kept_;
};
