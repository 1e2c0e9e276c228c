#include "MidiFileParser.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Absolute ticks stay far below the int32 range, so that a song position
// plus a whole song length never overflows either.
constexpr std::int64_t kMaxTick = 0x3FFFFFFF;

struct Damaged { };

// A cursor over one chunk of the file: every read checks the chunk's end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) { }

    bool atEnd() const { return p_ >= end_; }
    std::size_t left() const { return std::size_t(end_ - p_); }

    std::uint8_t byte()
    {
        if (atEnd())
            throw Damaged {};
        return *p_++;
    }
    std::uint32_t bigEndian(int bytes)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | byte();
        return v;
    }
    // The file format's variable-length number: at most four bytes of seven
    // bits each.
    std::uint32_t variable()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        throw Damaged {};
    }
    const std::uint8_t* take(std::size_t n)
    {
        if (n > left())
            throw Damaged {};
        const std::uint8_t* at = p_;
        p_ += n;
        return at;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Bytes of a message with status s, the status byte included.
int messageSize(int s)
{
    if (s >= 0xF4)
        return 1;
    if ((s >= 0xC0 && s <= 0xDF) || s == 0xF1 || s == 0xF3)
        return 2;
    return 3;
}

// Clocks per tick of an SMPTE division (frames per second in the high byte,
// negated; ticks per frame in the low byte). The player keeps its clock at
// 120 beats per minute for such a file: 48 MIDI clocks per second.
double smpteClocksPerTick(std::uint16_t division)
{
    const int fps = -static_cast<std::int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    if (ticksPerFrame == 0 || (fps != 24 && fps != 25 && fps != 29 && fps != 30))
        throw Damaged {};
    const double framesPerSecond = fps == 29 ? 29.97 : fps;
    return 48.0 / (framesPerSecond * ticksPerFrame);
}

void readTrack(Reader track, TMidiSong& song, int& runningStatus)
{
    const auto first = static_cast<std::int32_t>(song.events.size());
    std::int64_t tick = 0;
    while (!track.atEnd()) {
        tick += track.variable();
        if (tick > kMaxTick)
            throw Damaged {};
        const std::uint8_t b = track.byte();
        if (b == 0xF0 || b == 0xF7) {
            track.take(track.variable());
            continue;
        }
        if (b == 0xFF) {
            const std::uint8_t type = track.byte();
            const std::uint32_t length = track.variable();
            const std::uint8_t* body = track.take(length);
            if (type == 0x2F && length == 0)
                break;
            if (type == 0x51 && length == 3) {
                const std::uint32_t micros = (std::uint32_t(body[0]) << 16) | (body[1] << 8) | body[2];
                // A tempo of 0 has no meaning; the song keeps its tempo.
                if (micros > 0)
                    song.tempos.push_back({std::int32_t(tick), float(60000000.0 / micros)});
            }
            continue;
        }
        int status = b;
        int data1 = -1;
        if (b < 0x80) {
            // A data byte with no status before it belongs to no message.
            if (runningStatus == 0)
                continue;
            status = runningStatus;
            data1 = b;
        } else if (b < 0xF0) {
            runningStatus = b;
        }
        // System messages (F1 to F6, F8 to FE) never become the running
        // status: the channel messages after them keep theirs.
        const int size = messageSize(status);
        if (size >= 2 && data1 < 0)
            data1 = track.byte();
        const int data2 = size == 3 ? track.byte() : 0;
        song.events.push_back({std::int32_t(tick), std::uint8_t(status), std::uint8_t(size >= 2 ? data1 & 0x7F : 0),
            std::uint8_t(data2 & 0x7F)});
    }
    // A track ends at FF 2F 00 or, without one, at its chunk's end.
    song.length = std::max(song.length, std::int32_t(tick));
    song.tracks.push_back({first, static_cast<std::int32_t>(song.events.size())});
}

void readFile(std::span<const std::uint8_t> bytes, TMidiSong& song)
{
    Reader file(bytes.data(), bytes.size());
    file.take(4);
    const std::uint32_t headerLength = file.bigEndian(4);
    if (headerLength < 6)
        throw Damaged {};
    Reader header(file.take(headerLength), headerLength);
    header.bigEndian(2);  // the format: tracks are read the same way in all three
    const std::uint32_t trackCount = header.bigEndian(2);
    const auto division = static_cast<std::uint16_t>(header.bigEndian(2));
    if (division == 0)
        throw Damaged {};
    song.division = division;
    song.smpte = (division & 0x8000) != 0;
    song.clocksPerTick = song.smpte ? smpteClocksPerTick(division) : 24.0 / division;

    // The running status carries on from one track into the next.
    int runningStatus = 0;
    while (song.tracks.size() < trackCount) {
        const std::uint8_t* name = file.take(4);
        const std::uint32_t length = file.bigEndian(4);
        Reader chunk(file.take(length), length);
        // Chunks of other kinds may sit between the tracks.
        if (std::memcmp(name, "MTrk", 4) == 0)
            readTrack(chunk, song, runningStatus);
    }
    // A later track's tempo may lie before an earlier track's.
    std::stable_sort(song.tempos.begin(), song.tempos.end(),
        [](const MidiFileTempo& a, const MidiFileTempo& b) { return a.tick < b.tick; });
    // Time in ticks of seconds does not follow the beat.
    if (song.smpte)
        song.tempos.clear();
    song.cursors.resize(song.tracks.size());
    for (std::size_t i = 0; i < song.tracks.size(); ++i)
        song.cursors[i] = song.tracks[i].first;
}

}  // namespace

MidiFileVerdict ParseMidiFile(std::span<const std::uint8_t> bytes, TMidiSong& song)
{
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) != 0)
        return MidiFileVerdict::notMidiFile;
    try {
        readFile(bytes, song);
        return MidiFileVerdict::ok;
    } catch (const Damaged&) {
        song = TMidiSong {};
        return MidiFileVerdict::damaged;
    } catch (const std::bad_alloc&) {
        song = TMidiSong {};
        return MidiFileVerdict::noMemory;
    }
}
