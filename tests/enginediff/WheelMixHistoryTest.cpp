// The wheel sums follow the keys one change at a time. Whatever was played
// before, the wheel list must be the one the keys now down and the drawbars
// now set make from nothing, to the bit, and nothing may stay behind once
// every key is up.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include "InProcessOrgan.h"
#include "Q9.h"
#include "Q9AudioData.h"
#include "Q9Inspection.h"
#include "Q9ParameterTable.h"

namespace {

constexpr int kBlockFrames = 128;
constexpr int kHoldPedal = 64;

// The parameters a performance moves: every drawbar, the vibrato switches,
// the percussion and its harmonic, and the velocity switch.
std::vector<int> movedParameters()
{
    std::vector<int> moved;
    for (int i = q9param::kPedalDrawbars; i < q9param::kRotorSpeed; ++i)
        moved.push_back(i);
    for (int i : {q9param::kLowerVibrato, q9param::kUpperVibrato, q9param::kPercussionOn, q9param::kPercussionHarmonic,
             q9param::kVelocityOn})
        moved.push_back(i);
    return moved;
}

// A long performance: chords, releases, hold pedals and every moved
// parameter changing while keys are down, at random frames of small blocks.
void playAWhile(VstTestHost& host)
{
    std::mt19937 random(27);
    const std::vector<int> moved = movedParameters();
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    host.setParameter(q9param::kVelocityOn, 1.0f);
    for (int block = 0; block < 120; ++block) {
        for (int event = 0; event < 6; ++event) {
            const int channel = pick(3);
            const int frame = pick(kBlockFrames);
            switch (pick(5)) {
            case 0:
            case 1:
                host.noteOn(channel, 24 + pick(72), 1 + pick(127), frame);
                break;
            case 2:
                host.noteOff(channel, 24 + pick(72), frame);
                break;
            case 3:
                host.controlChange(channel, kHoldPedal, pick(2) * 127, frame);
                break;
            default:
                host.setParameter(moved[std::size_t(pick(int(moved.size())))], float(pick(9)) / 8.0f);
                break;
            }
        }
        host.render(kBlockFrames);
    }
    for (int channel = 0; channel < 3; ++channel)
        host.controlChange(channel, kHoldPedal, 0);
    host.render(kBlockFrames);
}

// The active list, and the lanes the tone generation reads.
struct WheelList {
    std::vector<float> vib, dry, perc;
    std::vector<int32_t> wave;
    std::vector<int32_t> laneCounters;
    std::vector<float> lanes;
};

WheelList wheelList(const Q9AudioData& e)
{
    WheelList list;
    for (int i = 0; i <= e.tone.activeLast; ++i) {
        list.vib.push_back(e.tone.activeVibGain[i]);
        list.dry.push_back(e.tone.activeDryGain[i]);
        list.perc.push_back(e.tone.activePercGain[i]);
        list.wave.push_back(e.tone.activeWave[i]);
    }
    for (int g = 0; g < e.tone.laneGroups; ++g) {
        list.laneCounters.push_back(e.tone.laneCounter[g]);
        for (const auto* gains : {e.tone.laneVibGain, e.tone.laneDryGain, e.tone.lanePercGain})
            list.lanes.insert(list.lanes.end(), std::begin(gains[g]), std::end(gains[g]));
    }
    return list;
}

TEST(WheelMixHistory, TheListAfterAPerformanceIsTheOneItsLastKeysMake)
{
    VstTestHost played, fresh;
    Q9* organ = startOrgan(played, 48000.0f);
    Q9* other = startOrgan(fresh, 48000.0f);
    ASSERT_NE(organ, nullptr) << played.loadError();
    ASSERT_NE(other, nullptr) << fresh.loadError();
    playAWhile(played);

    // The other organ is set as the first ended, then its keys go down at once.
    for (int i : movedParameters())
        fresh.setParameter(i, played.getParameter(i));
    fresh.render(kBlockFrames);
    const Q9AudioData& e = Q9Inspection::engine(*organ);
    int down = 0;
    for (int manual = 0; manual < Q9AudioData::kManuals; ++manual) {
        for (int key = 0; key < TonewheelSet::kKeys; ++key) {
            if (const int v = e.keyVelocity(manual, key)) {
                fresh.noteOn(manual, key, v);
                ++down;
            }
        }
    }
    fresh.render(kBlockFrames);
    ASSERT_GT(down, 5) << "the performance must end with keys down";

    const WheelList a = wheelList(e), b = wheelList(Q9Inspection::engine(*other));
    EXPECT_GT(a.wave.size(), 10u);
    EXPECT_EQ(a.wave, b.wave);
    EXPECT_EQ(a.vib, b.vib);
    EXPECT_EQ(a.dry, b.dry);
    EXPECT_EQ(a.perc, b.perc);
    EXPECT_EQ(a.laneCounters, b.laneCounters);
    EXPECT_EQ(a.lanes, b.lanes);

    played.controlChange(0, 123, 0);
    played.render(kBlockFrames);
    EXPECT_EQ(e.tone.activeLast, -1) << "every key is up: no wheel may sound";
}

}  // namespace
