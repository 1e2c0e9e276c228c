// What a held note carries besides itself, heard through the plug-in: the
// other wheels its pickup and wiring pick up. Much of a tonewheel organ's
// sound is in it, so every set we ship has some, about as much as a
// well-kept generator has.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "InProcessOrgan.h"
#include "Q9ParameterTable.h"
#include "SoundAnalysis.h"
#include "WheelModel.h"

namespace {

constexpr float kRate = 48000.0f;
constexpr int kSetController = 100;
// The plug-in's parameters.
using q9param::kUpperDrawbars;
constexpr int kUpperEight = kUpperDrawbars + q9param::kEightFoot;
constexpr int kOff[] = {24, 27, 28, 29, 30, 37};  // rotary fast, vibrato, percussion, drive, rotary, click

struct Leakage {
    double underNoteDb;  // all that is not the note's partial, under it
    double aboveFourKilohertzDb;  // the part of it above 4 kHz, under the note
};

double powerIn(const std::vector<double>& m, double binHz, double from, double to)
{
    double sum = 0.0;
    for (std::size_t i = std::size_t(std::max(0.0, std::ceil(from / binHz))); i < m.size() && double(i) * binHz < to;
         ++i)
        sum += m[i] * m[i];
    return sum;
}

// The note on the upper manual with its 8' drawbar alone, nothing else in
// the way; measured once its key has settled.
Leakage leakageOf(VstTestHost& host, int note)
{
    for (int d = 0; d < 9; ++d)
        host.setParameter(kUpperDrawbars + d, d + kUpperDrawbars == kUpperEight ? 1.0f : 0.0f);
    for (const int off : kOff)
        host.setParameter(off, 0.0f);
    host.noteOn(0, note, 100);
    std::vector<float> held;
    for (int block = 0; block < 100; ++block) {
        const StereoBuffer out = host.render(512);
        if (block >= 30)
            held.insert(held.end(), out.left.begin(), out.left.end());
    }
    host.noteOff(0, note);
    for (int block = 0; block < 20; ++block)
        host.render(512);
    const std::vector<double> m = sound::magnitudeSpectrum(held);
    const double binHz = kRate / double(2 * (m.size() - 1));
    const double pitch = WheelModel::frequency(note - WheelModel::kFirstNote);
    const double reach = 4.0 * binHz;
    const double partial = powerIn(m, binHz, pitch - reach, pitch + reach);
    const double all = powerIn(m, binHz, 20.0, kRate / 2.0);
    const double high = powerIn(m, binHz, 4000.0, kRate / 2.0);
    return {10.0 * std::log10(partial / (all - partial)), 10.0 * std::log10(partial / high)};
}

TEST(Leakage, EverySetLeaksAboutAsMuchAsAWellKeptGenerator)
{
    VstTestHost host;
    Q9* organ = startOrgan(host, kRate);
    ASSERT_NE(organ, nullptr);
    for (int position = 0; organ->tonewheelIdAt(position) != 0; ++position) {
        const int setId = organ->tonewheelIdAt(position);
        host.controlChange(0, kSetController, position);
        host.render(512);
        for (int tries = 0; tries < 500 && organ->getTonewheelSetId() != setId; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(organ->getTonewheelSetId(), setId);
        // 62, a D: the top wheel of its shaft, at 4.7 kHz, is one of the five
        // highest of the generator.
        for (const int note : {48, 60, 62, 72}) {
            const Leakage leakage = leakageOf(host, note);
            std::printf("set %d note %d: leakage %.1f dB under the note, above 4 kHz %.1f dB under\n", setId, note,
                leakage.underNoteDb, leakage.aboveFourKilohertzDb);
            EXPECT_GE(leakage.underNoteDb, 30.0) << "set " << setId << " note " << note;
            EXPECT_LE(leakage.underNoteDb, 36.0) << "set " << setId << " note " << note;
            EXPECT_LT(leakage.aboveFourKilohertzDb, 60.0)
                << "the wiring carries the top wheels of every shaft: set " << setId << " note " << note;
        }
    }
}

}  // namespace
