// The MIDI-file reader over arbitrary bytes, as users' files reach it: it
// must answer with a verdict, never read outside the data, and build only a
// song the player can walk: tracks inside the event array, each in tick
// order, no event beyond the song's length, tempos sorted and sane.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "MidiFileParser.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMidiSong song;
    if (ParseMidiFile(std::span<const std::uint8_t>(data, size), song) != MidiFileVerdict::ok) {
        check(song.tracks.empty() && song.events.empty());
        return 0;
    }
    check(song.length >= 1 && song.clocksPerTick > 0.0 && std::isfinite(song.clocksPerTick));
    check(song.cursors.size() == song.tracks.size());
    std::int32_t next = 0;
    for (const MidiFileTrack& t : song.tracks) {
        check(t.first == next && t.end >= t.first && std::size_t(t.end) <= song.events.size());
        for (std::int32_t i = t.first; i < t.end; ++i) {
            check(song.events[i].tick >= 0 && song.events[i].tick <= song.length);
            check(i == t.first || song.events[i - 1].tick <= song.events[i].tick);
            check(song.events[i].status >= 0x80 && song.events[i].data1 < 0x80 && song.events[i].data2 < 0x80);
        }
        next = t.end;
    }
    for (std::size_t i = 0; i < song.tempos.size(); ++i) {
        check(song.tempos[i].bpm > 0.0f && std::isfinite(song.tempos[i].bpm));
        check(i == 0 || song.tempos[i - 1].tick <= song.tempos[i].tick);
    }
    return 0;
}
