// A host's control thread suspends, resumes, changes the rate and moves
// parameters while its audio thread runs blocks: the engine is only ever
// changed by one of them at a time, the sound stays finite, and the organ
// plays at the end.
#include "OrganRig.h"
#include "Q9ParameterTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "SoundAnalysis.h"

namespace {

// Frames per block run by the audio thread.
constexpr int kFrames = 128;

// Runs blocks with a chord on another thread until the control work is done.
template <class Control> bool playWhile(OrganRig& rig, Control control)
{
    AEffect* effect = rig.host.effect();
    std::atomic<bool> done {false};
    bool finite = true;
    // The audio thread is the only caller of processReplacing here. It checks the left channel for
    // finite samples, and finite is read only after join.
    std::thread audio([&] {
        std::vector<float> left(kFrames), right(kFrames);
        float* outputs[2] = {left.data(), right.data()};
        VstMidiEvent keys[3] {};
        VstEventsBlock<3> block;
        int round = 0;
        while (!done.load()) {
            for (int i = 0; i < 3; ++i) {
                keys[i] = {};
                keys[i].type = kVstMidiType;
                keys[i].byteSize = sizeof keys[i];
                // Three keys at frames 0, 20 and 40, on notes 60, 64 and 68. Even rounds press
                // them at velocity 100; odd rounds send velocity 0, which MIDI treats as a
                // release.
                keys[i].deltaFrames = 20 * i;
                keys[i].midiData[0] = char(0x90);
                keys[i].midiData[1] = char(60 + 4 * i);
                keys[i].midiData[2] = char(round % 2 == 0 ? 100 : 0);
                // A VstMidiEvent begins with the VstEvent header, so it can be passed through the
                // block's event pointer list.
                block.events[i] = reinterpret_cast<VstEvent*>(&keys[i]);
            }
            block.numEvents = 3;
            effect->dispatcher(effect, effProcessEvents, 0, 0, block.asVstEvents(), 0.0f);
            effect->processReplacing(effect, nullptr, outputs, kFrames);
            for (const float x : left)
                finite = finite && std::isfinite(x);
            round = (round + 1) % 64;
        }
    });
    // The control work runs on the calling thread. done is set only after it returns, and join
    // waits for the current block to finish.
    control(effect);
    done = true;
    audio.join();
    return finite;
}

TEST(HostThreads, SuspendAndResumeWhileParametersMoveAndBlocksRun)
{
    OrganRig rig;
    const bool finite = playWhile(rig, [](AEffect* effect) {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> index(0, kQ9ParameterCount - 1);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        for (int i = 0; i < 3000; ++i) {
            // Every tenth step flips the mains state: i = 0 suspends, i = 10 resumes, i = 20
            // suspends again.
            if (i % 10 == 0)
                effect->dispatcher(effect, effMainsChanged, 0, (i / 10) % 2 == 0 ? 0 : 1, nullptr, 0.0f);
            effect->setParameter(effect, index(random), value(random));
        }
        // Ends resumed, so the plugin can play afterwards.
        effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    });
    EXPECT_TRUE(finite);
    // Controller 123 releases any chord the block loop left down, and the short render applies it
    // before the measured note.
    rig.host.controlChange(0, 123, 0);
    rig.host.render(64);
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 1.0f);
    rig.host.setParameter(q9param::kVolume, 1.0f);
    rig.host.noteOn(0, 69, 100);
    // The first 0.2 s is discarded, so the measurement covers the sustained note.
    rig.play(0.2);
    EXPECT_GT(sound::rms(rig.play(0.2)), kSounding);
}

TEST(HostThreads, RateChangesAndSuspendsAgainstARunningBlockLoop)
{
    OrganRig rig;
    const bool finite = playWhile(rig, [](AEffect* effect) {
        const float rates[] = {48000.0f, 96000.0f, 44100.0f, 22050.0f, 88200.0f, 24000.0f};
        for (int i = 0; i < 600; ++i) {
            // Cycles through six rates; every seventh step also suspends and resumes between rate
            // changes.
            effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, rates[i % 6]);
            if (i % 7 == 0) {
                effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
                effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
            }
        }
        effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    });
    EXPECT_TRUE(finite);
    rig.host.controlChange(0, 123, 0);  // the block loop's chord may still be down
    rig.host.render(64);
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 1.0f);
    rig.host.noteOn(0, 69, 100);
    rig.play(0.2);
    const std::vector<float> out = rig.play(0.3);
    // The strongest peak between 300 and 600 Hz must lie within 3 Hz of the eight-foot pitch of
    // note 69; a wrongly applied rate would shift it.
    EXPECT_NEAR(sound::peakFrequency(out, OrganRig::kRate, 300.0, 600.0), eightFootOf(69), 3.0);
}

}  // namespace
