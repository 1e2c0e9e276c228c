/*
 * Builds Standard MIDI File bytes from parts. Track gathers events at absolute ticks, each marked
 * as a channel message or not. encode sorts them stably and writes variable-length deltas,
 * optional running status and an end-of-track event. header, chunk and file wrap the bodies into
 * MThd and MTrk chunks, and writeFile stores the result. No value is range-checked; each is cast
 * to a byte.
 */
#include "MidiFileWriter.h"

#include <algorithm>
#include <fstream>

namespace smf {

// Takes 7-bit groups least significant first and emits them most significant first, with the high
// bit on every byte but the last: 200 gives groups 0x48, 0x01 and bytes 81 48; 0 gives the single
// byte 00.
void appendVariable(Bytes& out, std::uint32_t value)
{
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n-- > 0)
        out.push_back(std::uint8_t(groups[n] | (n ? 0x80 : 0)));
}

// Writes the low bytes of value, most significant first: 500000 with 3 bytes gives 07 A1 20.
void appendBigEndian(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

void Track::message(std::uint32_t tick, Bytes bytes)
{
    // Marked as a channel event, so encode may leave its status out under running status.
    events_.push_back({tick, true, std::move(bytes)});
}

void Track::noteOn(std::uint32_t tick, int channel, int note, int velocity)
{
    message(tick, {std::uint8_t(0x90 | channel), std::uint8_t(note), std::uint8_t(velocity)});
}

void Track::noteOff(std::uint32_t tick, int channel, int note, bool asZeroVelocity)
{
    if (asZeroVelocity)
        noteOn(tick, channel, note, 0);
    else
        message(tick, {std::uint8_t(0x80 | channel), std::uint8_t(note), 0x40});
}

void Track::control(std::uint32_t tick, int channel, int controller, int value)
{
    message(tick, {std::uint8_t(0xB0 | channel), std::uint8_t(controller), std::uint8_t(value)});
}

void Track::program(std::uint32_t tick, int channel, int program)
{
    message(tick, {std::uint8_t(0xC0 | channel), std::uint8_t(program)});
}

void Track::tempo(std::uint32_t tick, std::uint32_t microsPerQuarter)
{
    Bytes body;
    appendBigEndian(body, microsPerQuarter, 3);
    meta(tick, 0x51, body);
}

void Track::meta(std::uint32_t tick, int type, const Bytes& body)
{
    Bytes bytes {0xFF, std::uint8_t(type)};
    // The body length is a variable-length quantity, as meta events require.
    appendVariable(bytes, std::uint32_t(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    raw(tick, std::move(bytes));
}

void Track::text(std::uint32_t tick, int type, const std::string& text)
{
    meta(tick, type, Bytes(text.begin(), text.end()));
}

void Track::raw(std::uint32_t tick, Bytes bytes)
{
    // Marked as not a channel event, so encode resets running status after it.
    events_.push_back({tick, false, std::move(bytes)});
}

Bytes Track::encode(bool runningStatus, bool endOfTrack, std::uint32_t endTick) const
{
    // encode sorts a copy, leaving events_ in insertion order; the stable sort keeps same-tick
    // events in the order they were added.
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
    Bytes out;
    std::uint32_t now = 0;
    int status = 0;
    for (const Event& e : sorted) {
        // Each delta is measured from the previous event's tick; the first from tick 0.
        appendVariable(out, e.tick - now);
        now = e.tick;
        auto from = e.bytes.begin();
        // With running status, a channel event whose status byte equals the previous one drops it:
        // 90 3C 64 then 90 40 64 are written as 90 3C 64, 40 64.
        if (e.channel && runningStatus && e.bytes.front() == status)
            ++from;
        // Any non-channel event sets status to 0, so the next channel event is written with its
        // status in full.
        status = e.channel ? e.bytes.front() : 0;
        out.insert(out.end(), from, e.bytes.end());
    }
    if (endOfTrack) {
        // The end-of-track delta is never negative: endTick 0 puts it at the last event's tick
        // with delta 0.
        appendVariable(out, std::max(endTick, now) - now);
        out.insert(out.end(), {0xFF, 0x2F, 0x00});
    }
    return out;
}

Bytes header(int format, int trackCount, int division)
{
    Bytes body;
    appendBigEndian(body, std::uint32_t(format), 2);
    appendBigEndian(body, std::uint32_t(trackCount), 2);
    appendBigEndian(body, std::uint32_t(division), 2);
    return chunk("MThd", body);
}

Bytes chunk(const char* name, const Bytes& body)
{
    // Takes exactly four characters of name, without a terminator, then a four-byte big-endian
    // length.
    Bytes out(name, name + 4);
    appendBigEndian(out, std::uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes file(int format, int division, const std::vector<Bytes>& trackBodies)
{
    Bytes out = header(format, int(trackBodies.size()), division);
    for (const Bytes& body : trackBodies) {
        const Bytes track = chunk("MTrk", body);
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // The result reflects opening, writing and closing together, since a failure at any step
    // leaves the stream failed.
    return bool(out);
}

}  // namespace smf
