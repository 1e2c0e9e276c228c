/*
 * Gives the tests a JACK MIDI client that may have an "in" port, an "out" port or both. It passes
 * messages between test threads and JACK's process thread through two ring buffers of records,
 * each a 16-bit length followed by the bytes. Play queues records that Process writes to "out"
 * each cycle. Process copies what reaches "in" into arrived_, or into a partner's play queue when
 * forwarding. Received drains arrived_ into kept_ on the caller's thread. The xrun callback counts
 * every late cycle the server reports and also passes each one to NoteServerXrun.
 */
#include "JackRig.h"

#include "JackClientOpen.h"
#include "Paced.h"

#include <jack/midiport.h>

#include <chrono>
#include <cstring>
#include <thread>

JackMidiClient::JackMidiClient(const char* name, bool withIn, bool withOut)
{
    jack_status_t status;
    // On failure client_ stays null, so Opened is false and the destructor does nothing; status_
    // still holds JACK's reason.
    client_ = jackclient::Open(name, nullptr, &status);
    status_ = status;
    if (!client_)
        return;
    toPlay_ = jack_ringbuffer_create(1 << 16);
    arrived_ = jack_ringbuffer_create(1 << 20);
    if (withIn)
        in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (withOut)
        out_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    // Both callbacks are set before jack_activate, because JACK only takes callbacks on an
    // inactive client.
    jack_set_process_callback(client_, &JackMidiClient::ProcessEntry, this);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
            ++static_cast<JackMidiClient*>(self)->xruns_;
            NoteServerXrun();
            return 0;
        },
        this);
    jack_activate(client_);
}

JackMidiClient::~JackMidiClient()
{
    if (!client_)
        return;
    // Deactivating first stops the process callback before the ring buffers it reads and writes
    // are freed.
    jack_deactivate(client_);
    jack_client_close(client_);
    jack_ringbuffer_free(toPlay_);
    jack_ringbuffer_free(arrived_);
}

void JackMidiClient::Play(std::vector<std::uint8_t> bytes)
{
    std::uint16_t size = std::uint16_t(bytes.size());
    // A record that does not fit is dropped without a word, e.g. a 10000-byte message needs 10002
    // bytes of space.
    if (jack_ringbuffer_write_space(toPlay_) < sizeof size + size)
        return;
    // One write, so the process callback never sees half a record.
    std::vector<char> record(sizeof size + bytes.size());
    std::memcpy(record.data(), &size, sizeof size);
    std::copy(bytes.begin(), bytes.end(), record.begin() + sizeof size);
    jack_ringbuffer_write(toPlay_, record.data(), record.size());
}

std::vector<std::vector<std::uint8_t>> JackMidiClient::Received(std::size_t count, double seconds)
{
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The loop drains at least once even with seconds 0, so Received(0, 0) returns everything kept
    // so far without sleeping.
    do {
        std::uint16_t size;
        while (jack_ringbuffer_read_space(arrived_) >= sizeof size) {
            // The length is peeked, not consumed, so a record whose bytes are not all written yet
            // waits for the next pass.
            jack_ringbuffer_peek(arrived_, reinterpret_cast<char*>(&size), sizeof size);
            if (jack_ringbuffer_read_space(arrived_) < sizeof size + size)
                break;
            jack_ringbuffer_read_advance(arrived_, sizeof size);
            std::vector<std::uint8_t> bytes(size);
            jack_ringbuffer_read(arrived_, reinterpret_cast<char*>(bytes.data()), size);
            // kept_ grows across calls, so count and the result are totals since the client
            // opened, not new arrivals.
            kept_.push_back(bytes);
        }
        if (kept_.size() >= count)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < limit);
    return kept_;
}

int JackMidiClient::ProcessEntry(jack_nframes_t frames, void* self)
{
    static_cast<JackMidiClient*>(self)->Process(frames);
    return 0;
}

void JackMidiClient::Process(jack_nframes_t frames)
{
    if (out_) {
        void* out = jack_port_get_buffer(out_, frames);
        // The output buffer is cleared every cycle, so nothing from the last cycle is played
        // again.
        jack_midi_clear_buffer(out);
        std::uint16_t size;
        while (jack_ringbuffer_read_space(toPlay_) >= sizeof size) {
            jack_ringbuffer_peek(toPlay_, reinterpret_cast<char*>(&size), sizeof size);
            if (jack_ringbuffer_read_space(toPlay_) < sizeof size + size)
                break;
            // Every event goes at frame 0. A full port buffer refuses the reservation, and the
            // record stays queued for the next cycle.
            jack_midi_data_t* place = jack_midi_event_reserve(out, 0, size);
            if (!place)
                break;
            // The length is consumed only once the reservation has succeeded, so a refused record
            // is never half-read.
            jack_ringbuffer_read_advance(toPlay_, sizeof size);
            jack_ringbuffer_read(toPlay_, reinterpret_cast<char*>(place), size);
        }
    }
    if (!in_)
        return;
    void* in = jack_port_get_buffer(in_, frames);
    std::uint32_t events = jack_midi_get_event_count(in);
    for (std::uint32_t i = 0; i < events; ++i) {
        jack_midi_event_t event;
        // A record's length field holds at most 0xFFFF, so longer events are skipped.
        if (jack_midi_event_get(&event, in, i) != 0 || event.size > 0xFFFF)
            continue;
        jack_ringbuffer_t* into = forward_ ? forward_->toPlay_ : arrived_;
        // The forwarded count rises even when the partner's queue has no room and the event is
        // then dropped.
        if (forward_)
            ++forwarded_;
        std::uint16_t size = std::uint16_t(event.size);
        if (jack_ringbuffer_write_space(into) < sizeof size + size)
            continue;
        // The header and the bytes are written in two steps; this is safe because readers wait
        // until the whole record's length is readable.
        jack_ringbuffer_write(into, reinterpret_cast<const char*>(&size), sizeof size);
        jack_ringbuffer_write(into, reinterpret_cast<const char*>(event.buffer), size);
    }
}
