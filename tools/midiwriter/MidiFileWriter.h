#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes Standard MIDI Files byte by byte, so that a caller can also build a
// file that is wrong in exactly one place.
namespace smf {

using Bytes = std::vector<std::uint8_t>;

void appendVariable(Bytes& out, std::uint32_t value);
void appendBigEndian(Bytes& out, std::uint32_t value, int bytes);

// One track's events at absolute ticks; encode() sorts them by tick (events
// of one tick keep their order) and writes the deltas.
class Track {
public:
    // A channel message: status (with channel) and its data bytes.
    void message(std::uint32_t tick, Bytes bytes);
    void noteOn(std::uint32_t tick, int channel, int note, int velocity);
    // As a note-off (8n), or as a note-on with velocity 0 when asked.
    void noteOff(std::uint32_t tick, int channel, int note, bool asZeroVelocity);
    void control(std::uint32_t tick, int channel, int controller, int value);
    void program(std::uint32_t tick, int channel, int program);
    void tempo(std::uint32_t tick, std::uint32_t microsPerQuarter);
    void meta(std::uint32_t tick, int type, const Bytes& body);
    void text(std::uint32_t tick, int type, const std::string& text);
    // Bytes written as they are after the event's delta.
    void raw(std::uint32_t tick, Bytes bytes);

    // The track's body; with runningStatus a channel status equal to the
    // previous one is left out (meta and system events cancel it, as the
    // format asks); endOfTrack appends FF 2F 00 at endTick (at least the last
    // event's tick).
    Bytes encode(bool runningStatus, bool endOfTrack = true, std::uint32_t endTick = 0) const;

private:
    struct Event {
        std::uint32_t tick;
        bool channel;
        Bytes bytes;
    };
    std::vector<Event> events_;
};

// "MThd" with length 6, format, track count and division.
Bytes header(int format, int trackCount, int division);
// A chunk: its 4-character name, its length and the body.
Bytes chunk(const char* name, const Bytes& body);
// A whole file from encoded track bodies.
Bytes file(int format, int division, const std::vector<Bytes>& trackBodies);

bool writeFile(const std::string& path, const Bytes& bytes);

}  // namespace smf
