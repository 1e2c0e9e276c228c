/*
 * Exposes the MIDI ports of JACK's default server through the Backend interface, using one client
 * with a single input port and one output port for each opened output. The process callback trades
 * data with the caller's thread only through lock-free JACK ringbuffers holding length-prefixed
 * records. Incoming events go into one input ring, and an eventfd is bumped so that a caller
 * polling Descriptor wakes. Each open output drains its lanes' rings into its port buffer every
 * cycle. The port lists are taken once in Setup, so Inputs and Outputs indices stay fixed, and a
 * gone flag set by JACK's shutdown callback or by an unanswered server call makes later calls
 * leave the server alone.
 */
#include "JackMidiBackend.h"

#include "JackClientOpen.h"
#include "LateCycles.h"
#include "ServerCall.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include <sys/eventfd.h>

namespace midiport {
namespace {

constexpr const char* kClientName = "standhost-midi";
// The client opens on JACK's default server.
constexpr const char* kServer = "default";
// Each ring, the input one and every lane of every output, is created with 65536 bytes.
constexpr std::size_t kRingBytes = 1 << 16;
// Longer events are skipped on input and refused on output, so a record's length always fits its
// two-byte prefix.
constexpr std::uint16_t kLargestEvent = Backend::kLargestMessage;

// Swallows libjack's error and info text; MakeJackMidiBackend installs it for both.
void Quiet(const char*) { }

// Records of a ring: a two-byte length, then the bytes.
bool PushRecord(jack_ringbuffer_t* ring, const std::uint8_t* bytes, std::uint16_t count)
{
    // A record goes in whole or not at all: a 3-byte note-on needs 5 free bytes, and with fewer
    // nothing is written and false is answered, so a reader never meets a length without its
    // bytes.
    if (jack_ringbuffer_write_space(ring) < sizeof count + count)
        return false;
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&count), sizeof count);
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(bytes), count);
    return true;
}

// Only peeks, so the caller can check that the whole record has arrived before consuming the
// length.
bool PeekLength(jack_ringbuffer_t* ring, std::uint16_t& count)
{
    if (jack_ringbuffer_read_space(ring) < sizeof count)
        return false;
    jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&count), sizeof count);
    return true;
}

// State of one output shared with the process callback: port is null while closed and is loaded
// atomically each cycle; each lane is a ring of its own, since a JACK ringbuffer takes one writer
// and one reader.
struct OutputSlot {
    std::atomic<jack_port_t*> port {nullptr};
    jack_ringbuffer_t* lanes[Backend::kLanes] = {};
};

class JackMidiBackend : public Backend {
public:
    JackMidiBackend(jack_client_t* client) : client_(client) { }

    bool Setup()
    {
        // All three are made before any is checked; on failure the destructor frees whatever was
        // made. The eventfd is non-blocking so that Read's drain fails instead of blocking when
        // nothing was posted.
        wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        input_ = jack_ringbuffer_create(kRingBytes);
        in_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (wake_ < 0 || !input_ || !in_)
            return false;
        // "ourname:" prefix, used by List to leave this client's own ports out.
        ownPrefix_ = std::string(jack_get_client_name(client_)) + ":";
        // Other clients' output ports are what we read from, so they are our inputs; their input
        // ports are our outputs.
        List(JackPortIsOutput, inputs_);
        List(JackPortIsInput, outputs_);
        // Every lane of every listed output is allocated here, so the process callback never
        // allocates.
        slots_ = std::make_unique<OutputSlot[]>(outputs_.size());
        for (std::size_t i = 0; i < outputs_.size(); ++i)
            for (auto& lane : slots_[i].lanes)
                if (!(lane = jack_ringbuffer_create(kRingBytes)))
                    return false;
        jack_set_process_callback(client_, &JackMidiBackend::ProcessEntry, this);
        jack_on_shutdown(client_, &JackMidiBackend::ShutDown, this);
        // Callbacks are set before activation, which starts Process running.
        return jack_activate(client_) == 0;
    }

    ~JackMidiBackend() override
    {
        // A client whose server has gone is left as it is: deactivating or
        // closing it would touch the old server's memory and crash, the
        // more so once a server of the same name has started again. One
        // that has stopped answering is left in the same way.
        if (!gone_.load())
            jackcall::Answer(kServer, [client = client_] {
                jack_deactivate(client);
                return jack_client_close(client);
            });
        if (slots_)
            for (std::size_t i = 0; i < outputs_.size(); ++i)
                for (auto* lane : slots_[i].lanes)
                    if (lane)
                        jack_ringbuffer_free(lane);
        if (input_)
            jack_ringbuffer_free(input_);
        if (wake_ >= 0)
            close(wake_);
    }

    const std::vector<std::string>& Inputs() const override { return inputs_; }
    const std::vector<std::string>& Outputs() const override { return outputs_; }

    int OpenInput(int index) override
    {
        if (gone_.load())
            return 1;
        // Connects the other client's output to midi_in; EEXIST counts as success, so opening an
        // input twice is harmless.
        int answer = jack_connect(client_, inputs_[index].c_str(), jack_port_name(in_));
        return answer == 0 || answer == EEXIST ? 0 : 1;
    }

    // With the server gone there is no connection left to undo.
    int CloseInput(int index) override
    {
        if (gone_.load())
            return 0;
        const std::optional<int> answer =
            jackcall::Answer(kServer, [client = client_, from = inputs_[index], to = std::string(jack_port_name(in_))] {
                return jack_disconnect(client, from.c_str(), to.c_str());
            });
        // A null answer means the server did not reply in time; once set, gone_ stays set.
        gone_ = gone_.load() || !answer;
        return answer.value_or(0);
    }

    int OpenOutput(int index) override
    {
        if (gone_.load())
            return 1;
        // Numbered from 1: index 0 gives "midi_out_1".
        std::string name = "midi_out_" + std::to_string(index + 1);
        jack_port_t* port = jack_port_register(client_, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (!port)
            return 1;
        // A port whose connection fails is unregistered again, so no unconnected port is left
        // behind.
        if (jack_connect(client_, jack_port_name(port), outputs_[index].c_str()) != 0) {
            jack_port_unregister(client_, port);
            return 1;
        }
        // Stored last, so Write and Process start using the port only once it is connected.
        slots_[index].port.store(port);
        return 0;
    }

    int CloseOutput(int index) override
    {
        // What is still queued goes out first (the note-offs of a shutdown),
        // in a cycle that has ended before the port goes.
        WaitUntilSent(slots_[index]);
        // Clearing the slot first makes Write refuse and later cycles skip the port.
        jack_port_t* port = slots_[index].port.exchange(nullptr);
        if (!port || gone_.load())
            return 0;
        // The process callback may still hold the port for this cycle.
        WaitCycles(2);
        const std::optional<int> answer =
            jackcall::Answer(kServer, [client = client_, port] { return jack_port_unregister(client, port); });
        gone_ = gone_.load() || !answer;
        return answer.value_or(0);
    }

    int Descriptor() const override { return wake_; }
    bool ServerGone() const override { return gone_.load(); }
    std::unique_ptr<Backend> Remake() const override { return MakeJackMidiBackend(); }

    // remaining_ holds the bytes of the current event not yet handed out; a new length is read
    // only when it is zero.
    bool Read(Packet& packet) override
    {
        if (remaining_ == 0) {
            std::uint16_t count;
            // With no whole record, the eventfd is drained and the ring checked again, catching a
            // record pushed in between; with nothing posted the non-blocking read fails and false
            // is answered.
            if (!WholeRecordWaits(count)) {
                std::uint64_t drained;
                if (read(wake_, &drained, sizeof drained) < 0 || !WholeRecordWaits(count))
                    return false;
            }
            jack_ringbuffer_read_advance(input_, sizeof count);
            remaining_ = count;
        }
        // An event longer than a packet comes out as several packets.
        int part = remaining_ < Packet::kCapacity ? remaining_ : Packet::kCapacity;
        jack_ringbuffer_read(input_, reinterpret_cast<char*>(packet.bytes), std::size_t(part));
        // Every opened input feeds the one midi_in port, so the source cannot be told apart.
        packet.input = 0;
        packet.size = part;
        remaining_ -= part;
        return true;
    }

    // False for a bad index, an empty or oversized event, a closed output, or a full lane.
    bool Write(int lane, int output, const std::uint8_t* bytes, int count) override
    {
        if (output < 0 || output >= int(outputs_.size()) || lane < 0 || lane >= kLanes || count <= 0 ||
            count > kLargestEvent || !slots_[output].port.load())
            return false;
        return PushRecord(slots_[output].lanes[lane], bytes, std::uint16_t(count));
    }

private:
    // Fills into with the MIDI ports having flags, skipping this client's own; a null list from
    // JACK leaves into unchanged.
    void List(unsigned long flags, std::vector<std::string>& into)
    {
        const char** names = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
        for (const char** name = names; name && *name; ++name)
            if (std::strncmp(*name, ownPrefix_.c_str(), ownPrefix_.size()) != 0)
                into.emplace_back(*name);
        jack_free(names);
    }

    bool WholeRecordWaits(std::uint16_t& count)
    {
        return PeekLength(input_, count) && jack_ringbuffer_read_space(input_) >= sizeof count + count;
    }

    void WaitCycles(int cycles)
    {
        // Bounded to 500 ms so a stalled server cannot hold the caller; unsigned subtraction keeps
        // the count right across wraparound of cycle_.
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        unsigned start = cycle_.load();
        while (cycle_.load() - start < unsigned(cycles) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Runs on JACK's thread; the exchange makes the message appear once.
    static void ShutDown(void* self)
    {
        auto* backend = static_cast<JackMidiBackend*>(self);
        if (!backend->gone_.exchange(true))
            std::fputs("The JACK server has gone away: the JACK MIDI ports are closed.\n", stderr);
    }

    // A server that has gone sends nothing more: nothing is waited for.
    void WaitUntilSent(const OutputSlot& slot)
    {
        if (!slot.port.load() || gone_.load())
            return;
        const auto queued = [&] {
            for (const auto* lane : slot.lanes)
                if (lane && jack_ringbuffer_read_space(lane) > 0)
                    return true;
            return false;
        };
        // Up to 500 ms for the lanes to empty, then one more cycle so that the cycle which took
        // the last record has written it out.
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (queued() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        WaitCycles(1);
    }

    static int ProcessEntry(jack_nframes_t frames, void* self)
    {
        static_cast<JackMidiBackend*>(self)->Process(frames);
        return 0;
    }

    void Process(jack_nframes_t frames)
    {
        // Times this callback against frames / rate for the late-cycle count.
        const latecycles::Timed timed(frames, jack_get_sample_rate(client_));
        void* in = jack_port_get_buffer(in_, frames);
        std::uint32_t events = jack_midi_get_event_count(in);
        bool received = false;
        for (std::uint32_t i = 0; i < events; ++i) {
            jack_midi_event_t event;
            // Events that cannot be read, are empty or are too long are skipped; a full input ring
            // drops the event.
            if (jack_midi_event_get(&event, in, i) == 0 && event.size > 0 && event.size <= kLargestEvent)
                received |= PushRecord(input_, event.buffer, std::uint16_t(event.size));
        }
        if (received) {
            // One write per cycle adds 1 to the eventfd counter, waking the reader however many
            // events arrived.
            std::uint64_t one = 1;
            [[maybe_unused]] ssize_t written = write(wake_, &one, sizeof one);
        }
        for (std::size_t i = 0; i < outputs_.size(); ++i) {
            jack_port_t* port = slots_[i].port.load();
            if (!port)
                continue;
            void* out = jack_port_get_buffer(port, frames);
            // JACK output MIDI buffers must be cleared each cycle, even with nothing queued, or
            // stale events would go out again.
            jack_midi_clear_buffer(out);
            for (auto* lane : slots_[i].lanes) {
                std::uint16_t count;
                // The writer puts the length first: wait for the whole record.
                while (PeekLength(lane, count) && jack_ringbuffer_read_space(lane) >= sizeof count + count) {
                    // All events go at frame 0; when the buffer has no room, the rest stays queued
                    // for the next cycle.
                    jack_midi_data_t* place = jack_midi_event_reserve(out, 0, count);
                    if (!place)
                        break;
                    jack_ringbuffer_read_advance(lane, sizeof count);
                    jack_ringbuffer_read(lane, reinterpret_cast<char*>(place), count);
                }
            }
        }
        // Counted only after every port is served, which WaitCycles and WaitUntilSent rely on.
        cycle_.fetch_add(1);
    }

    jack_client_t* client_;
    jack_port_t* in_ = nullptr;
    jack_ringbuffer_t* input_ = nullptr;
    // Eventfd that Process bumps and Read drains; -1 when none.
    int wake_ = -1;
    std::string ownPrefix_;
    std::vector<std::string> inputs_;
    std::vector<std::string> outputs_;
    std::unique_ptr<OutputSlot[]> slots_;
    std::atomic<unsigned> cycle_ {0};
    std::atomic<bool> gone_ {false};
    int remaining_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeJackMidiBackend()
{
    // A machine without JACK must start without a word on standard error.
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    jack_status_t status;
    // No server answering means no client, and a null backend.
    jack_client_t* client = jackclient::Open(kClientName, nullptr, &status);
    if (!client)
        return nullptr;
    auto backend = std::make_unique<JackMidiBackend>(client);
    // A failed Setup destroys the backend, whose destructor closes the client and frees the rings
    // already made.
    if (!backend->Setup())
        return nullptr;
    return backend;
}

}  // namespace midiport
