/*
 * Plays the organ plug-in through a started rig and its host. The checks: the output must not
 * depend on how the host cuts its blocks, a note must start at its own frame, and a suspended
 * plug-in writes silence. The accumulating entry must add to the host's audio, with or without
 * scratch buffers, and refused sample rates must each show one message box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MessageSink.h"
#include "Q9Inspection.h"
#include "SoundAnalysis.h"
#include "StartedOrganRig.h"
#include "VstOpcodes.h"

namespace {

// The events are spread over four channels, and some are note-ons with velocity 0, which end a
// note. Frames 2047 and 2048 sit on either side of a 512-frame boundary, and two events share
// frame 5000.
const std::vector<StartedOrganRig::Note> kMelody = {
    {0, 0, 60, 100},
    {333, 0, 64, 90},
    {2047, 1, 52, 80},
    {2048, 2, 36, 100},
    {5000, 0, 60, 0},
    {5000, 0, 67, 70},
    {9001, 0, 64, 0},
    {12000, 1, 52, 0},
};

TEST(BlockProcessing, OutputDoesNotDependOnHowTheHostCutsItsBlocks)
{
    // The cuts are single frames, 13 frames, lengths that vary from 1 to 700, and one length
    // longer than the whole 16000-frame run.
    const StartedOrganRig::BlockCutter cuts[] = {
        [](int) { return 1; },
        [](int) { return 13; },
        [](int call) { return 1 + (call * 53) % 700; },
        [](int) { return 30000; },
    };
    StartedOrganRig reference;
    ASSERT_NE(reference.host.effect(), nullptr);
    const std::vector<float> expected = reference.play(16000, kMelody, [](int) { return 512; });
    ASSERT_GT(sound::rms(expected), 1e-3);
    for (std::size_t c = 0; c < std::size(cuts); ++c) {
        StartedOrganRig rig;
        const std::vector<float> out = rig.play(16000, kMelody, cuts[c]);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < out.size(); ++i)
            differ += out[i] != expected[i];
        EXPECT_EQ(differ, 0u) << "cut " << c;
    }
}

TEST(BlockProcessing, ANoteStartsAtItsOwnFrame)
{
    StartedOrganRig rig;
    ASSERT_NE(rig.host.effect(), nullptr);
    // The note lies 700 frames into a single 2048-frame block, so it must not start at the block's
    // start.
    const std::vector<float> out = rig.play(2048, {{700, 0, 69, 100}}, [](int) { return 2048; });
    const double before = sound::rms(std::span<const float>(out.begin(), out.begin() + 700));
    const double after = sound::rms(std::span<const float>(out.begin() + 700, out.begin() + 800));
    EXPECT_GT(after, 1e-3);
    EXPECT_LT(before, 1e-3 * after);  // only the filters settling from their start
}

TEST(BlockProcessing, ReplacingWritesSilenceWhileSuspended)
{
    StartedOrganRig rig;
    ASSERT_NE(rig.host.effect(), nullptr);
    rig.host.noteOn(0, 60, 100);
    rig.host.render(512);
    rig.host.dispatch(effMainsChanged, 0, 0);
    // The buffers are filled with nonzero values so that a silent result shows they were
    // overwritten.
    std::vector<float> left(512, 0.7f), right(512, -0.7f);
    float* outputs[2] = {left.data(), right.data()};
    AEffect* effect = rig.host.effect();
    effect->processReplacing(effect, nullptr, outputs, 512);
    EXPECT_EQ(sound::rms(left), 0.0);
    EXPECT_EQ(sound::rms(right), 0.0);
}

// How far what the accumulating entry left in buffers that held `hostAudio`
// is, at worst, from that plus the organ as the replacing entry renders it.
double largestAddingError(const StereoBuffer& sum, float hostAudio, const StereoBuffer& organ)
{
    double worst = 0.0;
    for (std::size_t i = 0; i < organ.left.size(); ++i) {
        // Whatever is left after taking off the host's audio and the organ is the error.
        worst = std::max(worst, double(std::fabs(sum.left[i] - hostAudio - organ.left[i])));
        worst = std::max(worst, double(std::fabs(sum.right[i] - hostAudio - organ.right[i])));
    }
    return worst;
}

// The accumulating entry adds the organ to what the host's buffers hold, for
// every frame of a block however long.
TEST(BlockProcessing, ProcessAddsTheOrganToTheHostsAudio)
{
    constexpr int kFrames = 40000;  // more than the scratch buffers hold
    constexpr float kHostAudio = 0.25f;
    StartedOrganRig replacing, adding;
    ASSERT_NE(replacing.host.effect(), nullptr);
    for (StartedOrganRig* rig : {&replacing, &adding})
        rig->host.noteOn(0, 57, 110);
    const StereoBuffer organ = replacing.host.render(kFrames);
    const StereoBuffer sum =
        adding.host.accumulate({std::vector<float>(kFrames, kHostAudio), std::vector<float>(kFrames, kHostAudio)});
    ASSERT_GT(organ.rms(), 1e-3);
    EXPECT_LT(largestAddingError(sum, kHostAudio, organ), 1e-6);
}

// Without the scratch buffers (their allocation failed at start-up) the
// accumulating entry renders in short pieces on the stack, to the same sum.
TEST(BlockProcessing, ProcessAddsTheOrganAlsoWithoutScratchBuffers)
{
    constexpr int kFrames = 3000;
    constexpr float kHostAudio = -0.125f;
    StartedOrganRig replacing, adding;
    ASSERT_NE(replacing.host.effect(), nullptr);
    // Removes the scratch buffers from the adding rig only, so that its plug-in takes the path
    // without them.
    Q9Inspection::dropScratch(*adding.plugin);
    for (StartedOrganRig* rig : {&replacing, &adding})
        rig->host.noteOn(0, 64, 100);
    const StereoBuffer organ = replacing.host.render(kFrames);
    const StereoBuffer sum =
        adding.host.accumulate({std::vector<float>(kFrames, kHostAudio), std::vector<float>(kFrames, kHostAudio)});
    ASSERT_GT(organ.rms(), 1e-3);
    EXPECT_LT(largestAddingError(sum, kHostAudio, organ), 1e-6);
}

TEST(SampleRate, AnUnsupportedRateIsRefusedOnceWithItsMessage)
{
    StartedOrganRig rig;
    ASSERT_NE(rig.host.effect(), nullptr);
    struct Step {
        float rate;
        bool message;
    };
    // Repeating the rate just refused shows no second box, while a different refused rate after an
    // accepted one shows its own.
    const Step steps[] = {{32000.0f, true}, {32000.0f, false}, {48000.0f, false}, {44095.0f, true}, {96000.0f, false},
        {192000.0f, true}, {22050.0f, false}};
    for (const Step& s : steps) {
        msgbox::ClearRecorded();
        rig.host.dispatch(effSetSampleRate, 0, 0, nullptr, s.rate);
        const std::vector<msgbox::Shown> shown = msgbox::Recorded();
        ASSERT_EQ(shown.size(), s.message ? 1u : 0u) << s.rate;
        if (s.message) {
            EXPECT_EQ(shown[0].text, "This Samplerate is not supported!");
            EXPECT_EQ(shown[0].caption, "Orvex Q9");
            EXPECT_GT(shown[0].kind, 3) << "a plain OK box";
        }
    }
    // The last accepted rate plays.
    rig.host.noteOn(0, 69, 100);
    EXPECT_GT(rig.host.render(4096).rms(), 1e-3);
}

}  // namespace
