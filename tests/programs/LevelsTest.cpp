// How loud our data plays: every program of the shipped default bank on
// each shipped tonewheel set, at the bank's own Volume, Express and Body.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "InProcessOrgan.h"
#include "Q9ParameterTable.h"
#include "ScriptedFileDialogs.h"
#include "TestFolders.h"
#include "VstOpcodes.h"

namespace {

constexpr float kRate = 48000.0f;

struct Level {
    double peakDb;
    double rmsDb;
};

double dbOf(double x)
{
    return 20.0 * std::log10(std::max(x, 1e-12));
}

// Strikes the keys (channel, note) at velocity 100 and plays `blocks`
// blocks: the peak over both channels from the first frame, the RMS from
// block `steadyFrom` on.
Level struckLevel(VstTestHost& host, const std::vector<std::pair<int, int>>& keys, int blocks, int steadyFrom)
{
    for (const auto& [channel, note] : keys)
        host.noteOn(channel, note, 100);
    double peak = 0.0, sum = 0.0;
    std::size_t count = 0;
    for (int block = 0; block < blocks; ++block) {
        const StereoBuffer out = host.render(512);
        for (std::size_t i = 0; i < out.left.size(); ++i) {
            peak = std::max({peak, double(std::fabs(out.left[i])), double(std::fabs(out.right[i]))});
            if (block >= steadyFrom) {
                sum += double(out.left[i]) * out.left[i] + double(out.right[i]) * out.right[i];
                count += 2;
            }
        }
    }
    return {dbOf(peak), dbOf(std::sqrt(sum / double(count)))};
}

// After a rest of a tenth of a second, holds the keys for a second, long
// enough for the rotary speaker to turn its loudest side to the listener
// (the peak depends on it, the RMS of the steady part less), then lets them
// ring out.
Level levelOf(VstTestHost& host, const std::vector<std::pair<int, int>>& keys)
{
    for (int block = 0; block < 10; ++block)
        host.render(512);
    const Level level = struckLevel(host, keys, 94, 20);
    for (const auto& [channel, note] : keys)
        host.noteOff(channel, note);
    for (int block = 0; block < 40; ++block)
        host.render(512);
    return level;
}

// The loudest moment of a chord is most often its stroke, while the
// percussion sounds, and how loud that comes out depends on where the rotary
// speaker's horn points then and how the wheels' phases stand: some 7 dB
// apart from one stroke to the next, and the loudest are rare, a few in a
// hundred. So the chord is struck many times, for a twelfth of a second
// each, after rests of uneven lengths, not whole blocks, that spread the
// strokes over the turns of a slow horn and the wheels' cycles; the loudest
// peak of those strokes in dBFS.
double loudestStrokeDb(VstTestHost& host, const std::vector<std::pair<int, int>>& keys)
{
    constexpr int kStrokes = 64;
    double loudest = -1e9;
    for (int stroke = 0; stroke < kStrokes; ++stroke) {
        for (int block = 0; block < 1 + stroke % 5; ++block)
            host.render(512);
        host.render(1 + (stroke * 131) % 511);
        loudest = std::max(loudest, struckLevel(host, keys, 8, 0).peakDb);
        for (const auto& [channel, note] : keys)
            host.noteOff(channel, note);
        for (int block = 0; block < 4; ++block)
            host.render(512);
    }
    return loudest;
}

const std::vector<std::pair<int, int>> kChord = {{0, 60}, {0, 64}, {0, 67}, {0, 72}};
const std::vector<std::pair<int, int>> kTenNotes = {
    {0, 60}, {0, 64}, {0, 67}, {0, 72}, {0, 76}, {1, 48}, {1, 52}, {1, 55}, {1, 59}, {1, 62}, {2, 36}};

Q9* organOf(VstTestHost& host)
{
    return static_cast<Q9*>(static_cast<AudioEffect*>(host.effect()->object));
}

// Plays `each` on every position of the set menu that holds a set, with
// that set loaded.
template <class Each> void onEverySet(VstTestHost& host, Each each)
{
    for (int position = 0; position < 60; ++position) {
        const int setId = organOf(host)->tonewheelIdAt(position);
        if (setId == 0)
            continue;
        host.controlChange(0, 100, position);
        host.render(512);
        for (int tries = 0; tries < 500 && organOf(host)->getTonewheelSetId() != setId; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        each(setId);
    }
}

// The bank's range: a four-note chord at velocity 100 peaks between -18 and
// -3 dBFS, ten notes and a pedal at 0 dBFS at most.
void expectInsideTheRange(const Level& four, const Level& ten, const std::string& what)
{
    EXPECT_GE(four.peakDb, -18.0) << what;
    EXPECT_LE(four.peakDb, -3.0) << what;
    EXPECT_LE(ten.peakDb, 0.0) << what;
}

// The two ways a program is chosen: by the host, and by a program change on
// the upper manual's channel, which the organ takes up on its audio thread
// between the samples of a block. Each is a test of its own: every program
// on every set is a long play.
struct Choosing {
    const char* how;
    void (*choose)(VstTestHost& host, int program);
};
const Choosing kChoosings[] = {
    {"effSetProgram", [](VstTestHost& host, int program) { host.dispatch(effSetProgram, 0, program); }},
    {"MidiProgramChange", [](VstTestHost& host, int program) { host.programChange(0, program); }},
};

class LevelsChosen : public testing::TestWithParam<Choosing> { };

TEST_P(LevelsChosen, EveryProgramPlaysInsideTheRangeAndEvenlyOnEverySet)
{
    const Choosing& choosing = GetParam();
    VstTestHost host;
    ASSERT_NE(startOrgan(host, kRate), nullptr);
    onEverySet(host, [&](int setId) {
        const std::string how = "set " + std::to_string(setId) + ", " + choosing.how;
        double lowest = 1e9, highest = -1e9, quietest = 1e9, loudest = -1e9, fullest = -1e9;
        for (int p = 0; p < Q9::kProgramCount; ++p) {
            choosing.choose(host, p);
            const std::string what =
                how + ", program " + std::to_string(p) + " " + host.text(effGetProgramNameIndexed, p);
            const Level four = levelOf(host, kChord);
            const double struck = loudestStrokeDb(host, kChord);
            const Level ten = levelOf(host, kTenNotes);
            expectInsideTheRange(four, ten, what);
            EXPECT_LE(struck, -3.0) << what << ", struck again";
            lowest = std::min(lowest, four.peakDb);
            highest = std::max({highest, four.peakDb, struck});
            quietest = std::min(quietest, four.rmsDb);
            loudest = std::max(loudest, four.rmsDb);
            fullest = std::max(fullest, ten.peakDb);
        }
        EXPECT_LE(loudest - quietest, 6.5) << how;
        std::cout << how << ": four-note peaks " << lowest << " to " << highest << " dBFS, RMS " << quietest << " to "
                  << loudest << " dBFS; ten notes and pedal peak at most " << fullest << " dBFS\n";
    });
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsChosen, testing::ValuesIn(kChoosings),
    [](const testing::TestParamInfo<Choosing>& info) { return std::string(info.param.how); });

// Without its bank the organ plays the plain registration of the empty
// records, as loud as the bank's programs are.
TEST(Levels, WithoutItsBankTheOrganPlaysInsideTheBanksRange)
{
    testFolders();
    const std::filesystem::path empty = testFolders().root / "no bank";
    std::filesystem::create_directories(empty);
    usePresetFolder(empty);
    ScriptedFileDialogs dialogs;
    dialogs.Cancel();
    VstTestHost host;
    ASSERT_NE(startOrgan(host, kRate), nullptr);
    usePresetFolder();
    ASSERT_EQ(host.text(effGetProgramNameIndexed, 0), "empty");
    onEverySet(host, [&](int setId) {
        const Level four = levelOf(host, kChord);
        const Level ten = levelOf(host, kTenNotes);
        expectInsideTheRange(four, ten, "set " + std::to_string(setId));
        std::cout << "set " << setId << ": four-note peak " << four.peakDb << " dBFS, RMS " << four.rmsDb
                  << " dBFS; ten notes and pedal peak " << ten.peakDb << " dBFS\n";
    });
}

// A chord at velocity 100 over its first 100 ms, struck after `restBlocks`
// blocks of silence, with the rotary speaker set out of the path before the
// organ starts: its motion would make the level depend on when the chord
// comes.
Level chordOnset(int restBlocks)
{
    VstTestHost host;
    if (adoptOrgan(host) == nullptr)
        return {1e9, 1e9};
    host.setParameter(q9param::kRotorOn, 0.0f);
    host.start(kRate, 512);
    for (int block = 0; block < restBlocks; ++block)
        host.render(512);
    return struckLevel(host, {{0, 60}, {0, 64}, {0, 67}, {0, 72}}, 10, 0);
}

// A host may send notes in the very first block after it starts the organ,
// while the first program's settings are still being taken up (the
// overdrive's normalisation, the mix, the percussion's charge): they must
// sound as they do after a rest.
TEST(Levels, NotesInTheFirstBlockSoundAsAfterARest)
{
    const Level first = chordOnset(0);
    EXPECT_LE(first.peakDb, -3.0);
    // The wheels' phases at the stroke move the level a little.
    double quietest = 1e9, loudest = -1e9;
    for (const int rest : {1, 5, 20, 50}) {
        const Level rested = chordOnset(rest);
        quietest = std::min(quietest, rested.rmsDb);
        loudest = std::max(loudest, rested.rmsDb);
    }
    EXPECT_GE(first.rmsDb, quietest - 0.5);
    EXPECT_LE(first.rmsDb, loudest + 0.5);
}

}  // namespace
