// The player in the audio block at 48000 Hz: every event at its own frame,
// tempo changes, loops, the song's end, and what a stop leaves sounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SongFiles.h"

namespace {

constexpr int kChannel = 0;

// Loads and plays a song from the top; answers the frame play started at.
std::int64_t startSong(SongPort& port, const smf::Bytes& song, const std::string& name)
{
    EXPECT_TRUE(port.load(writeSong(name, song))) << name;
    port.play();
    return port.frames();
}

// One note and at most one tempo event; the song ends with the note unless
// it is given a length.
struct NoteSong {
    int division = 96;
    std::uint32_t micros = 0;  // 0: no tempo event
    std::uint32_t tempoTick = 0;
    std::uint32_t noteTick = 0;
    std::uint32_t length = 0;
};

smf::Bytes noteSong(const NoteSong& s)
{
    const auto noteEnd = s.noteTick + std::uint32_t(s.division);
    return oneTrackSong(
        s.division,
        [&](smf::Track& t) {
            if (s.micros)
                t.tempo(s.tempoTick, s.micros);
            t.noteOn(s.noteTick, kChannel, 60, 100);
            t.noteOff(noteEnd, kChannel, 60, false);
        },
        std::max(s.length, noteEnd));
}

TEST(PlayerTiming, ANoteLandsOnTheFrameOfItsTickAndTempo)
{
    struct Case {
        const char* what;
        int division;
        std::uint32_t micros;  // 0: no tempo event
        std::uint32_t tick;
        std::int64_t frame;
    } cases[] = {
        {"division 96 at 500000 us", 96, 500000, 96, 24000},
        {"333333 us is 180 BPM", 96, 333333, 96, 16000},
        {"no tempo event plays at 120", 96, 0, 96, 24000},
        {"division 480", 480, 500000, 960, 48000},
        {"a tick apart still a frame apart", 96, 500000, 1, 250},
    };
    for (const Case& c : cases) {
        SongPort port;
        const std::int64_t start =
            startSong(port, noteSong({.division = c.division, .micros = c.micros, .noteTick = c.tick}), "timing.mid");
        port.playToEnd(200000);
        const auto ons = noteOns(port.events);
        ASSERT_EQ(ons.size(), 1u) << c.what;
        EXPECT_NEAR(double(ons[0].frame - start), double(c.frame), 1.0) << c.what;
        EXPECT_FALSE(port.playing()) << c.what;
    }
}

// A song of 64 bars at an everyday tempo, a note on each bar: every bar and
// the song's end fall where the file's tempo map puts them, to within 10 ms
// (a tempo read a beat per minute slow puts the end seconds late).
TEST(PlayerTiming, ALongSongEndsWhereItsTempoMapSays)
{
    constexpr double kRate = 48000.0;
    constexpr std::uint32_t kBarTicks = 4 * 96;
    constexpr int kBars = 64;
    for (const std::uint32_t micros : {666667u, 857143u, 545455u}) {
        SCOPED_TRACE(std::to_string(micros) + " us per quarter note");
        const smf::Bytes song = oneTrackSong(
            96,
            [&](smf::Track& t) {
                t.tempo(0, micros);
                for (std::uint32_t bar = 0; bar < kBars; ++bar) {
                    t.noteOn(bar * kBarTicks, kChannel, 60, 100);
                    t.noteOff((bar + 1) * kBarTicks, kChannel, 60, false);
                }
            },
            kBars * kBarTicks);
        SongPort port(kRate);
        const std::int64_t start = startSong(port, song, "long.mid");
        port.playToEnd(std::int64_t(kRate * 300));
        EXPECT_FALSE(port.playing());
        const double framesPerBar = 4 * micros * kRate / 1e6;
        const auto ons = noteOns(port.events);
        ASSERT_EQ(ons.size(), std::size_t(kBars));
        double worst = 0.0;
        std::size_t worstBar = 0;
        for (std::size_t bar = 0; bar < ons.size(); ++bar)
            if (const double off = std::fabs(double(ons[bar].frame - start) - double(bar) * framesPerBar);
                off > worst) {
                worst = off;
                worstBar = bar;
            }
        EXPECT_LE(worst, kRate / 100) << "bar " << worstBar;
        ASSERT_FALSE(port.events.empty());
        EXPECT_NEAR(double(port.events.back().frame - start), kBars * framesPerBar, kRate / 100) << "the end";
    }
}

TEST(PlayerTiming, RunningStatusNotesAllSound)
{
    const smf::Bytes body {0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E, 0x40, 0x00, 0x40, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00,
        0x3E, 0x00, 0x00, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    SongPort port;
    startSong(port, rawTrackSong(96, body), "running.mid");
    port.playToEnd(100000);
    const auto ons = noteOns(port.events);
    ASSERT_EQ(ons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ons[i].status, 0x90);
        EXPECT_EQ(ons[i].data1, 0x3C + 2 * int(i));
    }
    EXPECT_EQ(soundingNotes(port.events), 0);
}

// The song's last events still sound before it ends: a one-note song plays
// its note for its length, a final chord is held to the end.
TEST(PlayerTiming, TheLastEventsOfASongSound)
{
    struct Case {
        const char* what;
        std::vector<int> notes;
        std::uint32_t length;
    } cases[] = {
        {"one note", {60}, 96},
        {"final chord", {53, 57, 60}, 384},
    };
    for (const Case& c : cases) {
        const smf::Bytes song = oneTrackSong(
            96,
            [&](smf::Track& t) {
                for (int note : c.notes)
                    t.noteOn(0, kChannel, note, 100);
                for (int note : c.notes)
                    t.noteOff(c.length, kChannel, note, true);
            },
            c.length);
        SongPort port;
        const std::int64_t start = startSong(port, song, "last.mid");
        port.playToEnd(200000);
        EXPECT_FALSE(port.playing()) << c.what;
        const auto ons = noteOns(port.events);
        ASSERT_EQ(ons.size(), c.notes.size()) << c.what;
        EXPECT_NEAR(double(ons[0].frame - start), 0.0, 1.0) << c.what;
        // 96 ticks are 24000 frames at 120 BPM; events of one frame take
        // the frames after it in the queue.
        const double end = c.length * 250.0;
        for (const PlayedEvent& e : port.events)
            if (e.data2 == 0)
                EXPECT_NEAR(double(e.frame - start), end, double(c.notes.size())) << c.what;
        EXPECT_EQ(soundingNotes(port.events), 0) << c.what;
    }
}

TEST(PlayerTiming, TheSecondPassOfALoopFollowsTheFirstOnOneTimeLine)
{
    SongPort port;
    port.player().SetLoop(1);
    const std::int64_t start = startSong(port, noteSong({.micros = 500000, .length = 384}), "loop.mid");
    port.playToEnd(3 * 96000 + 1000);
    EXPECT_TRUE(port.playing());
    const auto ons = noteOns(port.events);
    ASSERT_GE(ons.size(), 3u);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_NEAR(double(ons[pass].frame - start), pass * 96000.0, 1.0) << "pass " << pass;
    // Looping once is reported once, and the count starts again.
    EXPECT_EQ(port.player().SetLoop(1), 1);
    EXPECT_EQ(port.player().SetLoop(1), 0);
}

// Tempo comes from the song alone: a pass without a tempo at tick 0 plays at
// 120, whatever played before, and a later track's earlier tempo counts from
// its own tick.
TEST(PlayerTiming, EachPassStartsAtItsOwnTempo)
{
    SongPort port;
    startSong(port, noteSong({.micros = 333333, .noteTick = 96}), "fast.mid");
    port.playToEnd(100000);
    ASSERT_FLOAT_EQ(port.tempo(), float(60000000.0 / 333333));
    std::int64_t start = startSong(port, noteSong({.noteTick = 96}), "plain.mid");
    port.events.clear();
    port.playToEnd(100000);
    ASSERT_EQ(noteOns(port.events).size(), 1u);
    EXPECT_NEAR(double(noteOns(port.events)[0].frame - start), 24000.0, 1.0) << "after a song at 180";

    // Ticks 0 to 192 at 120, then 60 from a tempo in the first pass only.
    port.player().SetLoop(1);
    start =
        startSong(port, noteSong({.micros = 1000000, .tempoTick = 192, .noteTick = 96, .length = 384}), "slowing.mid");
    port.events.clear();
    port.playToEnd(200000);
    auto ons = noteOns(port.events);
    ASSERT_GE(ons.size(), 2u);
    EXPECT_NEAR(double(ons[0].frame - start), 24000.0, 1.0);
    // Each tempo change takes effect from the frame after its tick: a frame
    // each way per change.
    EXPECT_NEAR(double(ons[1].frame - start), 48000.0 + 96000.0 + 24000.0, 2.0) << "the second pass";

    smf::Track first, second;
    first.noteOn(96, kChannel, 60, 100);
    first.noteOff(100, kChannel, 60, false);
    first.noteOn(288, kChannel, 62, 100);
    first.noteOff(292, kChannel, 62, false);
    first.tempo(192, 1000000);
    second.tempo(0, 500000);
    port.player().SetLoop(0);
    start = startSong(port, smf::file(1, 96, {first.encode(true), second.encode(true)}), "tracks.mid");
    port.events.clear();
    port.playToEnd(200000);
    ons = noteOns(port.events);
    ASSERT_EQ(ons.size(), 2u);
    EXPECT_NEAR(double(ons[0].frame - start), 24000.0, 1.0);
    EXPECT_NEAR(double(ons[1].frame - start), 96000.0, 1.0);
}

TEST(PlayerTiming, IgnoringTempoKeepsThePortsTempo)
{
    SongPort port;
    port.player().SetIgnoreTempo(1);
    const std::int64_t start = startSong(port, noteSong({.micros = 333333, .noteTick = 96}), "ignored.mid");
    port.playToEnd(100000);
    ASSERT_EQ(noteOns(port.events).size(), 1u);
    EXPECT_NEAR(double(noteOns(port.events)[0].frame - start), 24000.0, 1.0);
    EXPECT_FLOAT_EQ(port.tempo(), 120.0f);
}

TEST(PlayerTiming, StopSilencesEverySoundingNoteAtTheNextBlock)
{
    const smf::Bytes song = oneTrackSong(
        96,
        [](smf::Track& t) {
            for (int ch = 0; ch < 3; ++ch)
                for (int note : {48, 52, 55})
                    t.noteOn(0, ch, note + 12 * ch, 100);
            t.noteOn(96, kChannel, 72, 100);
        },
        3840);
    SongPort port;
    startSong(port, song, "held.mid");
    port.playToEnd(30000);
    ASSERT_EQ(soundingNotes(port.events), 10);
    port.player().Stop();
    port.block(256);
    EXPECT_EQ(soundingNotes(port.events), 0);

    // Notes off alone, from the host's load, the same.
    port.play();
    port.playToEnd(30000);
    ASSERT_EQ(soundingNotes(port.events), 10);
    port.player().AllNotesOff();
    port.block(256);
    EXPECT_EQ(soundingNotes(port.events), 0);
}

// Songs loaded one after another before the audio side has run a block: the
// last one plays, and every other one is freed (the sanitizer build checks).
TEST(PlayerTiming, TheLastLoadedSongIsTheOnePlayed)
{
    SongPort port;
    for (int note : {60, 62, 64}) {
        const smf::Bytes song = oneTrackSong(
            96,
            [note](smf::Track& t) {
                t.noteOn(0, kChannel, note, 100);
                t.noteOff(96, kChannel, note, false);
            },
            96);
        ASSERT_TRUE(port.load(writeSong("song" + std::to_string(note) + ".mid", song)));
    }
    port.play();
    port.playToEnd(100000);
    const auto ons = noteOns(port.events);
    ASSERT_EQ(ons.size(), 1u);
    EXPECT_EQ(ons[0].data1, 64);
}

}  // namespace
