// The fast engine renders what the sample-at-a-time reference renders, to
// below -100 dBFS at every sample: two organs of the same start are played
// the same performance, one through the path under test (with AVX2 and FMA,
// or the baseline x86-64 build), the other through the reference, on the
// sets we ship or on a set made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "InProcessOrgan.h"
#include "Q9.h"
#include "Q9AudioData.h"
#include "Q9Inspection.h"
#include "Q9ParameterTable.h"
#include "ReferenceEngine.h"
#include "SoundAnalysis.h"
#include "TopCrosstalkSet.h"

namespace {

constexpr double kMostDifference = 1e-5;  // -100 dBFS

// A set made by the test, installed in place of the catalogue's sets.
using SetMaker = std::unique_ptr<TonewheelSet> (*)();

// Host calls of a performance, made on both organs alike.
struct Organ {
    VstTestHost host;
    Q9* plug = nullptr;
};

// Sizes of the host's blocks, cycling: odd ones, one frame, and long ones.
constexpr int kBlockSizes[] = {512, 1, 333, 7, 64, 1024, 97, 2, 255, 3};

// Parameters (indices) and controllers the performance turns.
using namespace q9param;
constexpr int kPercussionController = 66, kDriveController = 67, kRotaryController = 68, kSpeedController = 1;

// One block of the performance: what it queues or sets before the block,
// by the block's index; `frames` is the block's length. With `made`, the
// organ plays a new one of its sets where it would load the catalogue's.
void perform(Organ& o, int block, int frames, int hostRate, SetMaker made)
{
    VstTestHost& h = o.host;
    auto at = [&](double share) { return std::clamp(int(share * frames), 0, frames - 1); };
    switch (block) {
    case 0:
        for (int i = 0; i < 9; ++i) {
            h.setParameter(kUpperDrawbars + i, 1.0f);
            h.setParameter(kLowerDrawbars + i, i % 2 ? 0.75f : 0.5f);
        }
        for (int i = 0; i < 6; ++i)
            h.setParameter(kPedalDrawbars + i, 0.6f);
        h.setParameter(kUpperVibrato, 1.0f);
        h.setParameter(kVibratoDepth, 1.0f);
        h.setParameter(kKeyClick, 0.8f);
        h.setParameter(kPercussionOn, 1.0f);
        break;
    case 2:  // a chord on each manual, and the pedal
        for (int note : {60, 64, 67, 71})
            h.noteOn(0, note, 100, at(0.3));
        for (int note : {48, 55, 58})
            h.noteOn(1, note, 90, at(0.6));
        h.noteOn(2, 36, 100, at(0.9));
        break;
    case 6:
        h.controlChange(0, kDriveController, 127, at(0.5));
        h.setParameter(kDrive, 0.7f);
        break;
    case 9:
        h.controlChange(0, kRotaryController, 127, at(0.2));
        h.controlChange(0, kSpeedController, 127, at(0.7));
        break;
    case 14:
        h.setParameter(kLowerVibrato, 1.0f);
        h.setParameter(kVibratoMix, 0.3f);
        h.setParameter(kBody, 0.8f);
        h.setParameter(kBright, 0.4f);
        h.setParameter(kExpression, 0.6f);
        break;
    case 18:  // a new tonewheel set while the chord sounds
        if (made != nullptr)
            Q9Inspection::engine(*o.plug).installTonewheelSet(made());
        else if (const int id = o.plug->tonewheelIdAt(2))
            Q9Inspection::engine(*o.plug).loadTonewheelSet(id);
        break;
    case 22:
        h.controlChange(0, kSpeedController, 0, at(0.1));
        h.controlChange(0, kPercussionController, 0, at(0.5));
        h.setParameter(kVibratoDepth, 0.4f);
        break;
    case 27:  // the rate changes under the held keys
        h.dispatch(effMainsChanged, 0, 0);
        h.dispatch(effSetSampleRate, 0, 0, nullptr, float(hostRate == 48000 ? 44100 : 48000));
        h.dispatch(effMainsChanged, 0, 1);
        for (int note : {60, 64, 67, 71})
            h.noteOn(0, note, 100, at(0.0));
        h.noteOn(1, 48, 90, at(0.5));
        break;
    case 30:
        h.controlChange(0, kRotaryController, 0, at(0.4));
        h.controlChange(0, kDriveController, 0, at(0.8));
        break;
    default:
        break;
    }
    if (block >= 33 && block < 50) {  // a fast passage, a note every few frames
        for (int k = 0; k < 6; ++k) {
            const int note = 72 + (block * 6 + k) % 17;
            h.noteOn(0, note, 70 + k * 9, at(k / 6.0));
            h.noteOff(0, note - 3, at(k / 6.0 + 0.05));
        }
    }
    if (block == 50)
        h.controlChange(0, kRotaryController, 127, at(0.5));
    if (block == 60)
        h.controlChange(0, 123, 0, at(0.5));  // all notes off: the tail
}

struct Path {
    const char* name;
    Q9AudioData::RenderPath (*path)();
};

struct Difference {
    double worst = 0.0;  // the largest difference of a sample
    int worstFrame = -1;
    double loudest = 0.0;  // the largest sample of the second organ
};

// Plays the performance at `rate` on two organs rendering through `first`
// and `second`, on the shipped sets or from the start on one `made`.
Difference playBoth(int rate, Q9AudioData::RenderPath first, Q9AudioData::RenderPath second, SetMaker made = nullptr)
{
    Difference result;
    Organ organs[2];
    for (Organ& o : organs) {
        o.plug = startOrgan(o.host, float(rate));
        if (o.plug == nullptr) {
            ADD_FAILURE() << o.host.loadError();
            return result;
        }
        if (made != nullptr && !Q9Inspection::engine(*o.plug).installTonewheelSet(made())) {
            ADD_FAILURE() << "the set made here must be playable";
            return result;
        }
    }
    Q9Inspection::engine(*organs[0].plug).renderPath = first;
    Q9Inspection::engine(*organs[1].plug).renderPath = second;
    for (int block = 0, frame = 0; block < 70; ++block) {
        const int frames = kBlockSizes[block % std::size(kBlockSizes)] * 4;
        for (Organ& o : organs)
            perform(o, block, frames, rate, made);
        const StereoBuffer a = organs[0].host.render(frames);
        const StereoBuffer b = organs[1].host.render(frames);
        for (int i = 0; i < frames; ++i) {
            for (const auto& [x, y] : {std::pair {a.left[i], b.left[i]}, std::pair {a.right[i], b.right[i]}}) {
                const double d = std::fabs(double(x) - double(y));
                if (!(d <= result.worst)) {
                    result.worst = d;
                    result.worstFrame = frame + i;
                }
                result.loudest = std::max(result.loudest, std::fabs(double(y)));
            }
        }
        frame += frames;
    }
    return result;
}

// A set and a host rate to play the performance at.
struct Case {
    const char* set;
    SetMaker made;  // null: the shipped sets
    int rate;
};

// The shipped sets at every rate, and a set with the top wheels' crosstalk
// in every note. Such a performance once found the overdrive's state, at a
// glide end, just above the level it was cleared below in one path and just
// under it in the other (44.1 kHz); and in a note's tail, an input near 0
// read by the overdrive's curve on the two sides of a step there (48 kHz).
const Case kCases[] = {
    {"shipped", nullptr, 22050},
    {"shipped", nullptr, 24000},
    {"shipped", nullptr, 44100},
    {"shipped", nullptr, 48000},
    {"shipped", nullptr, 88200},
    {"shipped", nullptr, 96000},
    {"topcrosstalk", makeTopCrosstalkSet, 44100},
    {"topcrosstalk", makeTopCrosstalkSet, 48000},
    {"topcrosstalk", makeTopCrosstalkSet, 96000},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.set << " set at " << c.rate << " Hz";
}

void PrintTo(const Path& p, std::ostream* out)
{
    *out << p.name;
}

class EngineDifference : public testing::TestWithParam<std::tuple<Case, Path>> { };

TEST_P(EngineDifference, RendersWhatTheReferenceRenders)
{
    const auto& [c, p] = GetParam();
    const Q9AudioData::RenderPath path = p.path();
    if (path == nullptr)
        GTEST_SKIP() << "this processor cannot run this build";
    const Difference d = playBoth(c.rate, path, referenceRender, c.made);
    EXPECT_GT(d.loudest, 0.03) << "the performance must be heard";
    EXPECT_LT(d.worst, kMostDifference) << "at frame " << d.worstFrame;
}

const Path kPaths[] = {
    {"widest", Q9AudioData::widestPath}, {"wide", Q9AudioData::widePath}, {"baseline", Q9AudioData::baselinePath}};

// The builds with fused multiply-adds round less often than the baseline
// build, so a processor without them plays the same sound to below -100 dBFS.
TEST(EnginePath, EveryBuildRendersTheSameSound)
{
    for (const Path& p : {kPaths[0], kPaths[1]}) {
        const Q9AudioData::RenderPath path = p.path();
        if (path == nullptr)
            continue;
        for (int rate : {44100, 96000}) {
            const Difference d = playBoth(rate, path, Q9AudioData::baselinePath());
            EXPECT_GT(d.loudest, 0.03);
            EXPECT_LT(d.worst, kMostDifference) << p.name << ", " << rate << " Hz, at frame " << d.worstFrame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllRates, EngineDifference,
    testing::Combine(testing::ValuesIn(kCases), testing::ValuesIn(kPaths)), [](const auto& info) {
        const Case& c = std::get<0>(info.param);
        return std::get<1>(info.param).name + std::string("_") + c.set + "_" + std::to_string(c.rate);
    });

// A baseline x86-64 processor is served by the build without AVX2: the
// environment makes a new engine take it as such a processor would.
// Otherwise an engine takes the widest build the processor runs.
TEST(EnginePath, BaselineForcedByTheEnvironment)
{
    setenv("Q9_ENGINE_BASELINE", "1", 1);
    Q9AudioData forced(nullptr);
    unsetenv("Q9_ENGINE_BASELINE");
    EXPECT_EQ(forced.renderPath, Q9AudioData::baselinePath());
    Q9AudioData chosen(nullptr);
    const auto widest = Q9AudioData::widestPath(), wide = Q9AudioData::widePath();
    EXPECT_EQ(chosen.renderPath, widest ? widest : wide ? wide : Q9AudioData::baselinePath());
    if (widest != nullptr) {
        EXPECT_NE(wide, nullptr) << "the widest build needs what the wide one needs";
    }
}

}  // namespace
