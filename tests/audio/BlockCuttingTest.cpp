#include <gtest/gtest.h>

#include <cmath>

#include "EngineRig.h"
#include "SoundAnalysis.h"

namespace {

const std::vector<KeyChange> kPlaying = {
    {0, 0, 60, 100},
    {101, 0, 67, 80},
    {777, 2, 36, 127},
    {5000, 1, 52, 64},
    {5001, 1, 52, 0},
    {9000, 0, 60, 0},
    {9000, 0, 72, 110},
    {15000, 0, 67, 0},
    {15001, 2, 36, 0},
    {18000, 0, 72, 0},
};
constexpr int kFrames = 24000;

std::vector<float> renderCut(float rate, const BlockCutter& cutter)
{
    EngineRig rig(rate);
    rig.pullAll(0, 0.75f);
    rig.pull(1, 2, 1.0f);
    rig.pull(2, 0, 1.0f);
    rig.engine->transients.clickRemaining = 50;
    rig.engine->transients.clickDryGain = 20.0f;
    return rig.render(kFrames, kPlaying, cutter);
}

// The host may cut its blocks any way it likes: the sound must not change.
TEST(BlockCutting, OutputDoesNotDependOnHowBlocksAreCut)
{
    struct Cut {
        const char* name;
        BlockCutter cutter;
    };
    const Cut cuts[] = {
        {"1 frame", [](int) { return 1; }},
        {"odd sizes", [](int) { return 7; }},
        {"changing sizes", [](int call) { return 1 + (call * 37) % 301; }},
        {"one large block", [](int) { return 1 << 20; }},
    };
    for (float rate : {44100.0f, 96000.0f, 24000.0f}) {
        const std::vector<float> reference = renderCut(rate, [](int) { return 512; });
        ASSERT_GT(sound::rms(reference), kAudible);
        for (const Cut& cut : cuts) {
            const std::vector<float> out = renderCut(rate, cut.cutter);
            std::size_t differ = 0;
            for (std::size_t i = 0; i < out.size(); ++i)
                differ += out[i] != reference[i];
            EXPECT_EQ(differ, 0u) << cut.name << " at " << rate << " Hz";
        }
    }
}

// Keys on different wheels add up in the tone generation: pressing or
// releasing one never disturbs another that sounds (no counter restart, gap
// or glitch at a rebuild). Measured at the core output, before the
// overdrive's curvature.
TEST(ToneGeneration, KeysOnSeparateWheelsSoundIndependently)
{
    auto play = [](const std::vector<KeyChange>& changes) {
        EngineRig rig(24000.0f);
        rig.pull(0, 2, 1.0f);
        rig.pull(0, 3, 0.5f);
        rig.engine->beginBlock();
        std::vector<float> core;
        std::size_t next = 0;
        for (int frame = 0; frame < 12000; ++frame) {
            for (; next < changes.size() && changes[next].frame == frame; ++next) {
                rig.engine->setKeyVelocity(changes[next].manual, changes[next].note, changes[next].velocity);
                rig.engine->rebuildIfDirty();
            }
            rig.engine->coreStep();
            core.push_back(rig.engine->coreOut);
        }
        rig.engine->endBlock();
        return core;
    };
    // Keys a semitone apart touch no common wheel through any of their nine
    // contacts, so neither loads the other's wheels.
    const std::vector<KeyChange> first = {{0, 0, 61, 100}};
    const std::vector<KeyChange> second = {{3001, 0, 62, 90}, {8002, 0, 62, 0}};
    std::vector<KeyChange> both = first;
    both.insert(both.end(), second.begin(), second.end());
    const std::vector<float> a = play(first), b = play(second), ab = play(both);
    double worst = 0.0;
    for (std::size_t i = 0; i < ab.size(); ++i)
        worst = std::max(worst, double(std::fabs(ab[i] - a[i] - b[i])));
    EXPECT_LT(worst, 1e-5 * sound::rms(a));
}

}  // namespace
