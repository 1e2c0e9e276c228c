// Files come from users: a damaged one is refused with its message or loads
// a sane song, and a failed load leaves nothing of the song before it.
#include <gtest/gtest.h>

#include <fstream>

#include "MidiFileParser.h"
#include "SongFiles.h"

namespace {

// Shown when the file does not start as a Standard MIDI File; kMemory is shown when it exceeds the
// size bound.
const std::string kNotMidi = "Not a Standard Midi File";
const std::string kMemory = "Not enough memory";

// Message for every other failed read; the tests compare it whole, including the path and trailing
// colon.
std::string readError(const std::string& path)
{
    return "Error while reading midi file " + path + ":";
}

// Joins byte blocks in the order given.
smf::Bytes cat(std::initializer_list<smf::Bytes> parts)
{
    smf::Bytes out;
    for (const smf::Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// One note on the upper manual at tick 0 for a quarter note.
const smf::Bytes kNote {0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00};
// End-of-track meta event (FF 2F 00) at delta 0.
const smf::Bytes kEnd {0x00, 0xFF, 0x2F, 0x00};

// Writes format 0, the track count and the division, two big-endian bytes each. The body is then
// resized to length: 4 cuts off the division, and 10 pads with zero bytes.
smf::Bytes header(std::uint32_t length, int tracks, int division)
{
    smf::Bytes body;
    smf::appendBigEndian(body, 0, 2);
    smf::appendBigEndian(body, std::uint32_t(tracks), 2);
    smf::appendBigEndian(body, std::uint32_t(division), 2);
    body.resize(length);
    return smf::chunk("MThd", body);
}

smf::Bytes track(const smf::Bytes& body)
{
    return smf::chunk("MTrk", body);
}

// One damaged-file case: notes is the expected count of note-ons, and notMidi selects kNotMidi
// over the read error.
struct Case {
    const char* what;
    smf::Bytes file;
    bool loads;
    std::size_t notes;  // note-ons played when it loads
    bool notMidi = false;
};

std::vector<Case> cases()
{
    // Per the SMF format, 0xE728 has the top bit set, making it SMPTE time: 0xE7 is −25 (25 fps)
    // with 40 ticks per frame. 0xEA is −22, which is not a valid frame rate. Five delta bytes
    // exceed the four-byte variable-length limit. A two-byte tempo must be skipped by its stated
    // length. The F8 real-time byte must not replace running status 0x90, so 3E 64 still sounds
    // note 62, giving 2 note-ons.
    return {
        {"a good file", cat({header(6, 1, 96), track(cat({kNote, kEnd}))}), true, 1},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, false, 0, true},
        {"an empty file", {}, false, 0},
        {"a header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, false, 0},
        {"a header shorter than 6", cat({header(4, 1, 96), track(cat({kNote, kEnd}))}), false, 0},
        {"a longer header is skipped", cat({header(10, 1, 96), track(cat({kNote, kEnd}))}), true, 1},
        {"division 0", cat({header(6, 1, 0), track(cat({kNote, kEnd}))}), false, 0},
        {"more tracks than the file holds", cat({header(6, 3, 96), track(cat({kNote, kEnd}))}), false, 0},
        {"an unknown chunk between tracks",
            cat({header(6, 2, 96), track(cat({kNote, kEnd})), smf::chunk("XFIH", {1, 2, 3}),
                track(cat({kNote, kEnd}))}),
            true, 2},
        {"a track without its end event", cat({header(6, 1, 96), track(kNote)}), true, 1},
        {"a track chunk longer than the file", cat({header(6, 1, 96), {'M', 'T', 'r', 'k', 0, 0, 0, 100}, kNote, kEnd}),
            false, 0},
        {"a meta event past its chunk", cat({header(6, 1, 96), track(cat({kNote, {0x00, 0xFF, 0x01, 0x40, 'a'}}))}),
            false, 0},
        {"a system exclusive past its chunk", cat({header(6, 1, 96), track(cat({{0x00, 0xF0, 0x7F, 1, 2}, kNote}))}),
            false, 0},
        {"a delta of five bytes",
            cat({header(6, 1, 96), track(cat({{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}, kEnd}))}), false, 0},
        {"a tempo of 0 is ignored", cat({header(6, 1, 96), track(cat({{0x00, 0xFF, 0x51, 3, 0, 0, 0}, kNote, kEnd}))}),
            true, 1},
        {"a tempo of two bytes keeps the parse in step",
            cat({header(6, 1, 96), track(cat({{0x00, 0xFF, 0x51, 2, 0x07, 0xA1}, kNote, kEnd}))}), true, 1},
        {"a data byte without a status is dropped",
            cat({header(6, 1, 96), track(cat({{0x00, 0x3C, 0x00, 0x40}, kNote, kEnd}))}), true, 1},
        {"a system byte does not become the running status",
            cat({header(6, 1, 96),
                track(cat({{0x00, 0x90, 0x3C, 0x64, 0x00, 0xF8, 0x00, 0x3E, 0x64, 0x60, 0x3C, 0x00, 0x00, 0x3E, 0x00},
                    kEnd}))}),
            true, 2},
        {"SMPTE time", cat({header(6, 1, 0xE728), track(cat({kNote, kEnd}))}), true, 1},
        {"an SMPTE rate that does not exist", cat({header(6, 1, 0xEA28), track(cat({kNote, kEnd}))}), false, 0},
    };
}

TEST(DamagedFiles, EachIsRefusedWithItsMessageOrLoadsASaneSong)
{
    // Discards texts left over from earlier tests so each case sees only its own.
    takeShownTexts();
    for (const Case& c : cases()) {
        const std::string path = writeSong("damaged.mid", c.file);
        SongPort port;
        // Each case is written to the same path and loaded by a fresh port. A success shows
        // nothing; a failure shows exactly one message.
        EXPECT_EQ(port.load(path), c.loads) << c.what;
        const auto shown = takeShownTexts();
        if (c.loads)
            EXPECT_TRUE(shown.empty()) << c.what;
        else
            EXPECT_EQ(shown, std::vector<std::string> {c.notMidi ? kNotMidi : readError(path)}) << c.what;
        // Even a host that marks the file loaded in any case plays an
        // empty song after a failed load.
        port.setLoaded(true);
        // Plays for up to 48000 × 60 frames. The song must stop, sound only the expected notes,
        // and leave none held.
        port.play();
        port.playToEnd(48000 * 60);
        EXPECT_FALSE(port.playing()) << c.what;
        EXPECT_EQ(noteOns(port.events).size(), c.notes) << c.what;
        EXPECT_EQ(soundingNotes(port.events), 0) << c.what;
    }
}

TEST(DamagedFiles, AMissingFileIsAReadError)
{
    takeShownTexts();
    SongPort port;
    // Appends a suffix to a file that was just written, so the directory exists but the file does
    // not; a missing file gets the same read error as a damaged one.
    const std::string path = writeSong("present.mid", {}) + ".gone.mid";
    EXPECT_FALSE(port.load(path));
    EXPECT_EQ(takeShownTexts(), std::vector<std::string> {readError(path)});
}

TEST(DamagedFiles, AFileBeyondTheBoundIsRefusedUnread)
{
    takeShownTexts();
    smf::Bytes huge = cat({header(6, 1, 96), track(cat({kNote, kEnd}))});
    // A valid song padded with zero bytes to one byte past kMaxMidiFileBytes, so only its size
    // causes the refusal.
    huge.resize(kMaxMidiFileBytes + 1);
    SongPort port;
    EXPECT_FALSE(port.load(writeSong("huge.mid", huge)));
    EXPECT_EQ(takeShownTexts(), std::vector<std::string> {kMemory});
}

TEST(DamagedFiles, TicksNeverOverflow)
{
    smf::Bytes body;
    for (int i = 0; i < 40; ++i)
        body.insert(body.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x64});
    TMidiSong song;
    EXPECT_EQ(ParseMidiFile(cat({header(6, 1, 96), track(body)}), song), MidiFileVerdict::damaged);
    EXPECT_TRUE(song.events.empty());
}

// Every cut of our own song either loads what is left or says it cannot:
// a truncated download never hangs the player or plays garbage.
TEST(DamagedFiles, EveryCutOfOurSongIsRefusedOrPlaysSanely)
{
    std::ifstream in(Q9_DEMO_SONG_FILE, std::ios::binary);
    const smf::Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 1000u);
    // Every third length from 0 bytes up. noMemory must never come back. A refused cut leaves no
    // tracks, and a parsed one keeps every event tick within song.length. Each track covers the
    // events in [first, end).
    for (std::size_t size = 0; size < whole.size(); size += 3) {
        TMidiSong song;
        const smf::Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        const MidiFileVerdict verdict = ParseMidiFile(cut, song);
        ASSERT_NE(verdict, MidiFileVerdict::noMemory) << size;
        if (verdict != MidiFileVerdict::ok) {
            EXPECT_TRUE(song.tracks.empty()) << size;
            continue;
        }
        for (const MidiFileTrack& t : song.tracks)
            for (std::int32_t i = t.first; i < t.end; ++i)
                ASSERT_LE(song.events[i].tick, song.length) << size;
    }
    // The user's copy cut at 500 bytes.
    takeShownTexts();
    SongPort port;
    const std::string path = writeSong("cut.mid", smf::Bytes(whole.begin(), whole.begin() + 500));
    // Through the port, a cut at 500 bytes must be refused with the read error, not partly played.
    EXPECT_FALSE(port.load(path));
    EXPECT_EQ(takeShownTexts(), std::vector<std::string> {readError(path)});
}

TEST(DamagedFiles, AFailedLoadLeavesAnEmptySong)
{
    takeShownTexts();
    SongPort port;
    ASSERT_TRUE(port.load(writeSong("good.mid", cat({header(6, 1, 96), track(cat({kNote, kEnd}))}))));
    port.play();
    port.block(256);
    ASSERT_EQ(noteOns(port.events).size(), 1u);
    // The header claims 2 tracks but holds 1, so the load fails. Even after setLoaded(true) and
    // play, no note sounds, which shows the first song was not kept.
    EXPECT_FALSE(port.load(writeSong("bad.mid", cat({header(6, 2, 96), track(cat({kNote, kEnd}))}))));
    port.setLoaded(true);
    port.events.clear();
    port.play();
    port.playToEnd(48000);
    EXPECT_TRUE(noteOns(port.events).empty());
}

}  // namespace
