#include "Composition.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kDivision = 480;
constexpr int kBar = 4 * kDivision;
constexpr int kUpper = 0, kLower = 1, kPedal = 2;

// A chord: its bass pitch class and its tones as pitch classes (0 = C).
struct Chord {
    int bass;
    std::array<int, 4> tones;
};

// F major: F, Am7, Bbmaj7, C7sus, Dm7, Gm7, C9sus over C, F6 ...
constexpr Chord kF {5, {5, 9, 0, 4}}, kAm7 {9, {9, 0, 4, 7}}, kBbMaj7 {10, {10, 2, 5, 9}}, kC7 {0, {0, 4, 7, 10}},
    kCsus {0, {0, 5, 7, 10}}, kDm7 {2, {2, 5, 9, 0}}, kGm7 {7, {7, 10, 2, 5}}, kF7 {5, {5, 9, 0, 3}},
    kBbOverC {0, {10, 2, 5, 9}}, kEb {3, {3, 7, 10, 2}};

const std::vector<Chord> kVerse {kF, kAm7, kBbMaj7, kCsus, kDm7, kGm7, kBbOverC, kF};
const std::vector<Chord> kBridge {kBbMaj7, kC7, kAm7, kDm7, kGm7, kC7, kF, kF7};
const std::vector<Chord> kBridgeEnd {kBbMaj7, kC7, kAm7, kDm7, kEb, kBbMaj7, kGm7, kCsus};

// The scale the melody walks on.
constexpr std::array<int, 7> kScale {5, 7, 9, 10, 0, 2, 4};

// A small seeded generator: the same melody on every run.
class Walk {
public:
    int next(int range)
    {
        state_ = state_ * 1103515245u + 12345u;
        return int((state_ >> 16) % std::uint32_t(range));
    }

private:
    std::uint32_t state_ = 20261215u;
};

bool inChord(int note, const Chord& chord)
{
    for (int pc : chord.tones)
        if ((note % 12 + 12) % 12 == pc)
            return true;
    return false;
}

bool inScale(int note)
{
    for (int pc : kScale)
        if (note % 12 == pc)
            return true;
    return false;
}

// The nearest chord tone at or above low.
int chordToneFrom(int low, const Chord& chord)
{
    int note = low;
    while (!inChord(note, chord))
        ++note;
    return note;
}

// Rhythms of one bar of melody in eighths: start and length of each note.
struct Hit {
    int start;
    int length;
};
const std::vector<std::vector<Hit>> kRhythms {
    {{0, 3}, {3, 1}, {4, 2}, {6, 2}},
    {{0, 2}, {2, 2}, {4, 3}, {7, 1}},
    {{1, 2}, {3, 1}, {4, 4}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
    {{0, 6}, {6, 2}},
};

class Composer {
public:
    Composer()
    {
        conductor_.text(0, 0x03, "Q9 demo: Saturday Lantern");
        conductor_.meta(0, 0x58, {4, 2, 24, 8});
        conductor_.meta(0, 0x59, {0xFF, 0});
        upper_.text(0, 0x03, "Upper");
        lower_.text(0, 0x03, "Lower");
        pedal_.text(0, 0x03, "Pedal");
        // Registrations through the drawbar controllers: a round upper sound,
        // a softer lower one, a pedal of 16' and 8'.
        registration(upper_, kUpper, {127, 110, 127, 40, 0, 0, 0, 0, 0});
        registration(lower_, kLower, {0, 0, 110, 90, 0, 0, 0, 0, 0});
        registration(pedal_, kPedal, {120, 0, 80, 0, 0, 0, 0, 0, 0});
        rotor(0, false);
    }

    DemoSong compose()
    {
        section(kVerse, 100.0, 0);
        section(kVerse, 100.0, 1);
        // The bridge runs faster, brighter, with the rotor turning fast.
        rotor(tick_, true);
        registration(upper_, kUpper, {127, 110, 127, 90, 0, 60, 0, 0, 80}, tick_);
        section(kBridge, 116.0, 2);
        section(kBridgeEnd, 116.0, 3);
        rotor(tick_, false);
        registration(upper_, kUpper, {127, 110, 127, 40, 0, 0, 0, 0, 0}, tick_);
        section(kVerse, 100.0, 4);
        coda();
        const std::uint32_t end = std::uint32_t(tick_);
        return {smf::file(1, kDivision,
                    {conductor_.encode(true, true, end), upper_.encode(true, true, end), lower_.encode(true, true, end),
                        pedal_.encode(true, true, end)}),
            seconds_};
    }

private:
    void registration(smf::Track& track, int channel, std::array<int, 9> bars, int at = 0)
    {
        for (int i = 0; i < 9; ++i)
            track.control(std::uint32_t(at), channel, 20 + i, bars[i]);
    }
    void rotor(int at, bool fast) { upper_.control(std::uint32_t(at), kUpper, 65, fast ? 127 : 0); }
    void tempo(double bpm, int bars)
    {
        const std::uint32_t micros = std::uint32_t(60000000.0 / bpm + 0.5);
        conductor_.tempo(std::uint32_t(tick_), micros);
        // The player's tempo is 60000000 / microseconds, as the file holds
        // it; the length printed is the length it plays.
        const double played = 60000000.0 / micros;
        seconds_ += bars * 4 * 60.0 / played;
    }
    void note(smf::Track& track, int channel, int at, int length, int pitch, int velocity, bool zeroOff)
    {
        track.noteOn(std::uint32_t(at), channel, pitch, velocity);
        track.noteOff(std::uint32_t(at + length), channel, pitch, zeroOff);
    }

    void section(const std::vector<Chord>& chords, double bpm, int number)
    {
        tempo(bpm, int(chords.size()));
        for (std::size_t bar = 0; bar < chords.size(); ++bar) {
            const Chord& chord = chords[bar];
            const int start = tick_ + int(bar) * kBar;
            melodyBar(chord, start, number, bar + 1 == chords.size());
            compBar(chord, start, number);
            bassBar(chord, chords[(bar + 1) % chords.size()], start);
        }
        tick_ += int(chords.size()) * kBar;
    }

    void melodyBar(const Chord& chord, int start, int number, bool last)
    {
        const std::vector<Hit>& rhythm = last ? kRhythms[4] : kRhythms[std::size_t(walk_.next(4))];
        for (const Hit& hit : rhythm) {
            // Strong beats land on chord tones; the rest step along the scale.
            const bool strong = hit.start % 4 == 0;
            int step = walk_.next(5) - 2;
            if (melody_ > 81)
                step = -2;
            if (melody_ < 67)
                step = 2;
            int pitch = melody_ + step;
            while (!inScale(pitch))
                pitch += step >= 0 ? 1 : -1;
            if (strong)
                pitch = chordToneFrom(pitch - 2, chord);
            melody_ = pitch;
            const int at = start + hit.start * kDivision / 2;
            const int length = hit.length * kDivision / 2 - 30;
            note(upper_, kUpper, at, length, pitch, 100, false);
            // In the later sections the melody is doubled a chord tone below.
            if (number >= 1 && strong)
                note(upper_, kUpper, at, length, chordToneFrom(pitch - 5, chord), 90, false);
        }
    }

    void compBar(const Chord& chord, int start, int number)
    {
        // Lower comping: short chords on 1, the and of 2, 3 and the and of 4.
        static const std::array<Hit, 4> kComp {{{0, 2}, {3, 1}, {4, 2}, {7, 1}}};
        for (const Hit& hit : kComp) {
            if (number == 0 && hit.start % 4 != 0)
                continue;
            const int at = start + hit.start * kDivision / 2;
            const int length = hit.length * kDivision / 2 - 40;
            int low = 53;
            for (int t = 0; t < 3; ++t) {
                const int pitch = chordToneFrom(low, chord);
                note(lower_, kLower, at, length, pitch, 80, true);
                low = pitch + 1;
            }
        }
    }

    void bassBar(const Chord& chord, const Chord& next, int start)
    {
        const int root = 36 + (chord.bass + 7) % 12;
        const int fifth = root + 7 > 52 ? root - 5 : root + 7;
        const int approach = 36 + (next.bass + 7) % 12 - 1;
        note(pedal_, kPedal, start, 2 * kDivision - 40, root, 100, true);
        note(pedal_, kPedal, start + 2 * kDivision, kDivision + kDivision / 2 - 40, fifth, 90, true);
        note(pedal_, kPedal, start + 3 * kDivision + kDivision / 2, kDivision / 2 - 20, approach, 85, true);
    }

    // Two bars slowing down to a held F chord on all three manuals, then a
    // half bar of silence.
    void coda()
    {
        tempo(88.0, 1);
        note(upper_, kUpper, tick_, kDivision * 2, 77, 100, false);
        note(upper_, kUpper, tick_ + kDivision * 2, kDivision * 2 - 30, 76, 100, false);
        compBar(kBbOverC, tick_, 1);
        note(pedal_, kPedal, tick_, kBar - 40, 36, 100, true);
        tick_ += kBar;
        tempo(72.0, 1);
        for (int pitch : {65, 69, 72, 77})
            note(upper_, kUpper, tick_, kBar - 60, pitch, 100, false);
        for (int pitch : {53, 57, 60})
            note(lower_, kLower, tick_, kBar - 60, pitch, 80, true);
        note(pedal_, kPedal, tick_, kBar - 60, 41, 100, true);
        tick_ += kBar;
        // The silence after the last chord (two beats at the last tempo)
        // lets the sound die away.
        seconds_ += 2 * 60.0 / 72.0;
        tick_ += kBar / 2;
    }

    smf::Track conductor_, upper_, lower_, pedal_;
    Walk walk_;
    int melody_ = 72;
    int tick_ = 0;
    double seconds_ = 0.0;
};

}  // namespace

DemoSong composeDemoSong()
{
    return Composer().compose();
}
