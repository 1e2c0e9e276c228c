/*
 * Implements the MIDI backend on the ALSA sequencer: one client with an "in" port that listed
 * sources are connected into and an "out" port connected to listed destinations. Devices are
 * listed once at setup, and an index into Inputs or Outputs picks the matching client and port
 * address. Senders push records onto per-lane rings and bump an eventfd. The MIDI thread waits on
 * one epoll descriptor that watches that eventfd and the sequencer's poll descriptors, and each
 * Read first sends the queued records, then turns incoming events into packets, handing a SysEx
 * out over several calls.
 */
#include "SeqMidiBackend.h"

#include "AlsaQuiet.h"
#include "platform/midi/RecordRing.h"

#include <alsa/asoundlib.h>

#include <array>
#include <cstring>
#include <unistd.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>

namespace midiport {
namespace {

constexpr const char* kClientName = "standhost";
// Sized to the largest lane record, which also bounds any message that Write accepts.
constexpr long kEncoderBytes = RecordRing::kLargest;

// A sequencer client and port number pair: the far end of a connection or an event.
struct Address {
    int client;
    int port;
};

// The MIDI thread is the one writer of the sequencer handle: senders queue
// on their lanes and wake it.
class SeqMidiBackend : public Backend {
public:
    explicit SeqMidiBackend(snd_seq_t* seq) : seq_(seq) { }

    // Must succeed before any other call. If it fails, the destructor still releases whatever was
    // made, since every handle starts at -1 or null.
    bool Setup()
    {
        snd_seq_set_client_name(seq_, kClientName);
        in_ = snd_seq_create_simple_port(seq_, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        out_ = snd_seq_create_simple_port(seq_, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        poll_ = epoll_create1(EPOLL_CLOEXEC);
        if (in_ < 0 || out_ < 0 || wake_ < 0 || poll_ < 0 || snd_midi_event_new(kEncoderBytes, &decoder_) < 0 ||
            snd_midi_event_new(kEncoderBytes, &encoder_) < 0)
            return false;
        // Running status is off in decoding, so every decoded packet carries its own status byte.
        snd_midi_event_no_status(decoder_, 1);
        Watch(wake_);
        // The sequencer may poll on several descriptors; more than eight fails setup rather than
        // leaving any of them unwatched.
        int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
        std::array<pollfd, 8> descriptors {};
        if (count > int(descriptors.size()))
            return false;
        snd_seq_poll_descriptors(seq_, descriptors.data(), unsigned(count), POLLIN);
        for (int i = 0; i < count; ++i)
            Watch(descriptors[std::size_t(i)].fd);
        // Listing happens only here, so the indices used by OpenInput and the others stay fixed
        // for the backend's life.
        List();
        return true;
    }

    ~SeqMidiBackend() override
    {
        if (decoder_)
            snd_midi_event_free(decoder_);
        if (encoder_)
            snd_midi_event_free(encoder_);
        snd_seq_close(seq_);
        if (wake_ >= 0)
            close(wake_);
        if (poll_ >= 0)
            close(poll_);
    }

    const std::vector<std::string>& Inputs() const override { return inputs_; }
    const std::vector<std::string>& Outputs() const override { return outputs_; }

    // index must lie within Inputs; returns 0 once the source is subscribed to the "in" port, 1
    // otherwise.
    int OpenInput(int index) override
    {
        return snd_seq_connect_from(seq_, in_, inputAt_[index].client, inputAt_[index].port) == 0 ? 0 : 1;
    }
    int OpenOutput(int index) override
    {
        return snd_seq_connect_to(seq_, out_, outputAt_[index].client, outputAt_[index].port) == 0 ? 0 : 1;
    }
    int CloseInput(int index) override
    {
        // Returns 0 on success or the positive error number the sequencer reported.
        return -snd_seq_disconnect_from(seq_, in_, inputAt_[index].client, inputAt_[index].port);
    }
    int CloseOutput(int index) override
    {
        return -snd_seq_disconnect_to(seq_, out_, outputAt_[index].client, outputAt_[index].port);
    }

    // Readable when a sender has queued a record or the sequencer has input.
    int Descriptor() const override { return poll_; }

    // Called until it returns false, which means nothing is ready. Events from sources outside the
    // input list are skipped.
    bool Read(Packet& packet) override
    {
        WriteQueued();
        if (sysEx_ && SysExPart(packet))
            return true;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq_, &event) >= 0 && event) {
            int input = InputOf(event->source);
            if (input < 0)
                continue;
            if (event->type == SND_SEQ_EVENT_SYSEX) {
                // Long messages come out in packets; the event stays valid
                // until the next input call.
                sysEx_ = event;
                sysExInput_ = input;
                sysExDone_ = 0;
                // An empty SysEx yields no packet, and reading goes on with the next event.
                if (SysExPart(packet))
                    return true;
                continue;
            }
            // Events the decoder cannot turn into bytes are skipped.
            long size = snd_midi_event_decode(decoder_, packet.bytes, Packet::kCapacity, event);
            if (size <= 0)
                continue;
            packet.input = input;
            packet.size = int(size);
            return true;
        }
        return false;
    }

    bool Write(int lane, int output, const std::uint8_t* bytes, int count) override
    {
        // The output index is checked here, once, so WriteQueued uses it without checking.
        if (lane < 0 || lane >= kLanes || output < 0 || output >= int(outputs_.size()) || count > 0xFFFF)
            return false;
        // The target rides in front of the bytes.
        std::uint8_t record[RecordRing::kLargest];
        // The two target bytes plus the message must fit in one ring record.
        if (count + 2 > RecordRing::kLargest)
            return false;
        // Little-endian: output 260 is stored as 4 then 1.
        record[0] = std::uint8_t(output & 0xFF);
        record[1] = std::uint8_t(output >> 8);
        for (int i = 0; i < count; ++i)
            record[2 + i] = bytes[i];
        if (!lanes_[std::size_t(lane)].Push(record, count + 2))
            return false;
        std::uint64_t one = 1;
        // The eventfd count wakes the MIDI thread's epoll; WriteQueued drains it.
        return write(wake_, &one, sizeof one) == sizeof one;
    }

private:
    // Copies the next span of the held SysEx, at most one packet's capacity, and drops the event
    // once all bytes are out. Were the capacity 100, a 250-byte SysEx would come out as 100, 100
    // and 50 bytes, and the fourth call would return false.
    bool SysExPart(Packet& packet)
    {
        unsigned length = sysEx_->data.ext.len;
        if (sysExDone_ >= length) {
            sysEx_ = nullptr;
            return false;
        }
        unsigned part = length - sysExDone_ < unsigned(Packet::kCapacity) ? length - sysExDone_ : Packet::kCapacity;
        std::memcpy(packet.bytes, static_cast<const std::uint8_t*>(sysEx_->data.ext.ptr) + sysExDone_, part);
        sysExDone_ += part;
        packet.input = sysExInput_;
        packet.size = int(part);
        return true;
    }

    void Watch(int descriptor)
    {
        epoll_event watched {};
        watched.events = EPOLLIN;
        watched.data.fd = descriptor;
        epoll_ctl(poll_, EPOLL_CTL_ADD, descriptor, &watched);
    }

    // Walks every client except the system one and this backend's own, and every port of each. A
    // port readable with subscription becomes an input; one writable with subscription becomes an
    // output; a port can be both. Names read as client:port.
    void List()
    {
        snd_seq_client_info_t* client;
        snd_seq_port_info_t* port;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        int own = snd_seq_client_id(seq_);
        // A client of -1 starts the query before the first client.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(seq_, client) >= 0) {
            int id = snd_seq_client_info_get_client(client);
            if (id == SND_SEQ_CLIENT_SYSTEM || id == own)
                continue;
            snd_seq_port_info_set_client(port, id);
            // A port of -1 starts the query before the first port of this client.
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(seq_, port) >= 0) {
                unsigned caps = snd_seq_port_info_get_capability(port);
                std::string name =
                    std::string(snd_seq_client_info_get_name(client)) + ":" + snd_seq_port_info_get_name(port);
                Address address {id, snd_seq_port_info_get_port(port)};
                if ((caps & (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)) ==
                    (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)) {
                    inputs_.push_back(name);
                    inputAt_.push_back(address);
                }
                if ((caps & (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)) ==
                    (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)) {
                    outputs_.push_back(name);
                    outputAt_.push_back(address);
                }
            }
        }
    }

    // Linear search; returns -1 for a source not listed, such as a port that appeared after
    // listing.
    int InputOf(const snd_seq_addr_t& source) const
    {
        for (std::size_t i = 0; i < inputAt_.size(); ++i)
            if (inputAt_[i].client == source.client && inputAt_[i].port == source.port)
                return int(i);
        return -1;
    }

    // The eventfd is drained before the lanes. A record pushed after its lane was emptied also
    // bumps the counter after that drain, so the next poll still wakes for it.
    void WriteQueued()
    {
        std::uint64_t drained;
        [[maybe_unused]] ssize_t got = read(wake_, &drained, sizeof drained);
        std::uint8_t record[RecordRing::kLargest];
        for (RecordRing& lane : lanes_)
            while (int size = lane.Pop(record)) {
                int output = record[0] | record[1] << 8;
                snd_seq_event_t event;
                snd_seq_ev_clear(&event);
                // Reset so that no running status or partial message carries over from the
                // previous record.
                snd_midi_event_reset_encode(encoder_);
                // Records the encoder cannot turn into one whole event are dropped.
                if (snd_midi_event_encode(encoder_, record + 2, size - 2, &event) <= 0 ||
                    event.type == SND_SEQ_EVENT_NONE)
                    continue;
                snd_seq_ev_set_source(&event, out_);
                snd_seq_ev_set_dest(&event, outputAt_[std::size_t(output)].client, outputAt_[std::size_t(output)].port);
                // Direct: the event skips the sequencer's queues and goes out at once.
                snd_seq_ev_set_direct(&event);
                // Non-blocking handle: a full pool drops the message.
                snd_seq_event_output_direct(seq_, &event);
            }
    }

    snd_seq_t* seq_;
    int in_ = -1;
    int out_ = -1;
    int wake_ = -1;
    int poll_ = -1;
    snd_midi_event_t* decoder_ = nullptr;
    snd_midi_event_t* encoder_ = nullptr;
    std::vector<std::string> inputs_, outputs_;
    std::vector<Address> inputAt_, outputAt_;
    std::array<RecordRing, kLanes> lanes_;
    snd_seq_event_t* sysEx_ = nullptr;
    int sysExInput_ = 0;
    unsigned sysExDone_ = 0;
};

}  // namespace

// Returns null when the sequencer does not open or setup fails. The backend owns the handle from
// construction, so a failed setup closes it in the destructor.
std::unique_ptr<Backend> MakeSeqMidiBackend()
{
    snd_seq_t* seq = nullptr;
    int opened = 0;
    {
        // Scoped to the open alone: a missing sequencer shows as the null return, and the default
        // handler is back before setup.
        const QuietAlsaErrors quiet;
        opened = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    }
    if (opened < 0)
        return nullptr;
    auto backend = std::make_unique<SeqMidiBackend>(seq);
    if (!backend->Setup())
        return nullptr;
    return backend;
}

}  // namespace midiport
