// The plug-in driven from outside as hosts really drive it: event blocks
// that die with their call, null and out-of-range arguments, display
// changes from MIDI, suspends, and rates the organ does or does not play.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "InProcessOrgan.h"
#include "MessageSink.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "SoundAnalysis.h"
#include "StartedOrganRig.h"
#include "VstOpcodes.h"

namespace {

constexpr double kSilent = 1e-4;  // a held key sounds far above 1e-3

// One host event block of one note-on, owned by the test, that it can
// rewrite once the plug-in has no business reading it any more.
struct HostBlock {
    explicit HostBlock(int frame, int velocity)
    {
        event.type = kVstMidiType;
        event.byteSize = sizeof event;
        event.deltaFrames = frame;
        event.midiData[0] = char(0x90);
        event.midiData[1] = 69;
        event.midiData[2] = char(velocity);
        block.numEvents = 1;
        block.events[0] = reinterpret_cast<VstEvent*>(&event);
    }
    VstMidiEvent event {};
    VstEventsBlock<1> block;
};

void processReplacing(AEffect* effect, std::vector<float>& left, std::vector<float>& right)
{
    float* outputs[2] = {left.data(), right.data()};
    effect->processReplacing(effect, nullptr, outputs, VstInt32(left.size()));
}

// The host reuses an event block's memory after the call it came with: a
// block of 0 frames or a suspend between must not leave it to the next.
TEST(HostCalls, AnEventBlockNeverOutlivesItsAudioBlock)
{
    struct Between {
        const char* what;
        void (*call)(AEffect*);
    };
    const Between betweens[] = {
        {"a block of 0 frames",
            [](AEffect* e) {
                std::vector<float> none(1);
                float* outputs[2] = {none.data(), none.data()};
                e->processReplacing(e, nullptr, outputs, 0);
            }},
        {"suspend and resume",
            [](AEffect* e) {
                e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
                e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
            }},
    };
    for (const Between& between : betweens) {
        StartedOrganRig rig;
        ASSERT_NE(rig.host.effect(), nullptr);
        AEffect* effect = rig.host.effect();
        HostBlock held(100, 0);  // a release of a key that is up: nothing
        effect->dispatcher(effect, effProcessEvents, 0, 0, held.block.asVstEvents(), 0.0f);
        between.call(effect);
        // The host has moved on and its memory now holds a note.
        held.event.midiData[2] = 100;
        std::vector<float> left(2048), right(2048);
        processReplacing(effect, left, right);
        EXPECT_LT(sound::rms(left), kSilent) << between.what;
    }
}

TEST(HostCalls, EventsPastTheBlockOrAtOneFrameAllAct)
{
    StartedOrganRig rig;
    ASSERT_NE(rig.host.effect(), nullptr);
    rig.host.noteOn(0, 60, 100, 10);
    rig.host.noteOn(0, 67, 100, 10);
    rig.host.noteOn(0, 72, 100, 5000);  // past the end: at the block's end
    rig.host.render(512);
    const std::vector<float> out = rig.host.render(8192).left;
    for (const int key : {60, 67, 72}) {
        const double f = 440.0 * std::pow(2.0, (key - 69) / 12.0);
        EXPECT_GT(sound::toneAmplitude(out, f, 44100.0), 1e-3) << key;
    }
}

TEST(HostCalls, ANullPointerIsAnsweredZeroAndNothingIsWritten)
{
    StartedOrganRig rig;
    ASSERT_NE(rig.host.effect(), nullptr);
    AEffect* effect = rig.host.effect();
    const VstInt32 opcodes[] = {effGetChunk, effGetProgramName, effGetParamName, effGetParamLabel, effGetParamDisplay,
        effGetOutputProperties, effGetProgramNameIndexed, effGetEffectName, effGetVendorString, effGetProductString,
        effSetProgramName, effCanDo, effEditGetRect};
    for (const VstInt32 opcode : opcodes)
        EXPECT_EQ(effect->dispatcher(effect, opcode, 0, 0, nullptr, 0.0f), 0) << opcode;
}

TEST(HostCalls, OutputPropertiesOnlyForTheTwoOutputs)
{
    StartedOrganRig rig;
    ASSERT_NE(rig.host.effect(), nullptr);
    for (const VstInt32 index : {-1, 0, 1, 2, 1000}) {
        VstPinProperties properties {};
        const VstIntPtr answer = rig.host.dispatch(effGetOutputProperties, index, 0, &properties);
        EXPECT_EQ(answer, index == 0 || index == 1 ? 1 : 0) << index;
        if (answer == 0) {
            EXPECT_EQ(properties.flags, 0) << index;
        }
    }
}

// Hosts redraw their windows when told that the display changed: never on
// the audio thread.
TEST(HostCalls, AProgramChangeTellsTheHostOffTheAudioThread)
{
    StartedOrganRig rig;
    ASSERT_NE(rig.host.effect(), nullptr);
    const auto before = rig.host.callsOf(audioMasterUpdateDisplay).size();
    rig.host.programChange(0, 5);
    rig.host.render(256);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<VstHostCall> calls;
    while ((calls = rig.host.callsOf(audioMasterUpdateDisplay)).size() == before &&
        std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_NE(calls.back().thread, std::this_thread::get_id());
}

// After a suspend nothing of the sound before it comes back.
TEST(HostCalls, AResumeStartsFromSilence)
{
    StartedOrganRig rig;
    ASSERT_NE(rig.host.effect(), nullptr);
    rig.host.setParameter(q9param::kDriveOn, 1.0f);
    rig.host.setParameter(q9param::kRotorOn, 1.0f);  // rotary speaker in the path
    for (const int key : {48, 60, 64, 67})
        rig.host.noteOn(0, key, 100);
    for (int i = 0; i < 40; ++i)
        rig.host.render(512);
    ASSERT_GT(sound::rms(rig.host.render(512).left), 1e-2);
    rig.host.dispatch(effMainsChanged, 0, 0);
    rig.host.dispatch(effMainsChanged, 0, 1);
    EXPECT_LT(sound::rms(rig.host.render(1024).left), kSilent);
}

// A host that never sends a rate gets the organ at 44.1 kHz.
TEST(SampleRate, WithoutARateTheOrganPlaysAt44100)
{
    VstTestHost host;
    ASSERT_NE(adoptOrgan(host), nullptr);
    host.dispatch(effOpen);
    host.dispatch(effMainsChanged, 0, 1);
    host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 1.0f);
    host.noteOn(0, 69, 100);
    host.render(4096);
    const std::vector<float> out = host.render(8192).left;
    EXPECT_GT(sound::rms(out), 1e-3);
    EXPECT_NEAR(sound::peakFrequency(out, 44100.0, 300.0, 600.0), 440.0, 9.0);
}

// After a refused rate nothing plays, least of all the previous rate's
// tables at the new rate's speed, until a supported rate comes.
TEST(SampleRate, ARefusedRateSilencesTheOrganUntilASupportedOneComes)
{
    StartedOrganRig rig(96000.0f);
    ASSERT_NE(rig.host.effect(), nullptr);
    rig.host.noteOn(0, 69, 100);
    rig.host.render(8192);
    ASSERT_GT(sound::rms(rig.host.render(8192).left), 1e-3);
    msgbox::ClearRecorded();
    for (const float refused : {192000.0f, 32000.0f, 176400.0f}) {
        rig.host.dispatch(effSetSampleRate, 0, 0, nullptr, refused);
        rig.host.noteOn(0, 72, 100);
        EXPECT_LT(sound::rms(rig.host.render(8192).left), kSilent) << refused;
    }
    EXPECT_EQ(msgbox::Recorded().size(), 3u);
    rig.host.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    rig.host.render(8192);
    const std::vector<float> out = rig.host.render(16384).left;
    EXPECT_GT(sound::toneAmplitude(out, 440.0, 48000.0), 1e-3);
}

// The decay time is 10^((decay - 60) / 20) seconds at every rate, also for
// a setting made before the host's rate came.
TEST(SampleRate, PercussionDecaysInItsOwnTimeAtEveryRate)
{
    StartedOrganRig rig;
    ASSERT_NE(rig.host.effect(), nullptr);
    for (int bar = q9param::kUpperDrawbars; bar < q9param::kRotorSpeed; ++bar)
        rig.host.setParameter(bar, 0.0f);
    const std::pair<int, float> settings[] = {{q9param::kPercussionOn, 1.0f}, {q9param::kDriveOn, 0.0f},
        {q9param::kRotorOn, 0.0f}, {q9param::kVelocityOn, 0.0f}, {q9param::kPercussionHarmonic, 0.5f},
        {q9param::kKeyClick, 0.0f}, {q9param::kPercussionDecay, 0.5f}};
    for (const auto& [index, value] : settings)
        rig.host.setParameter(index, value);
    rig.host.render(512);  // the settings reach the engine at 44.1 kHz
    const double decayDb = q9ParameterUnits(q9param::kPercussionDecay, 0.5f);
    const double tau = std::pow(10.0, (decayDb - 60.0) / 20.0);
    for (const float rate : {48000.0f, 96000.0f}) {
        rig.host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        // The percussion charges while no upper key is down.
        for (int i = 0; i < int(rate) / 512; ++i)
            rig.host.render(512);
        rig.host.noteOn(0, 60, 100);
        std::vector<float> out;
        for (int i = 0; i < int(3.5 * tau * rate) / 512; ++i) {
            const std::vector<float> block = rig.host.render(512).left;
            out.insert(out.end(), block.begin(), block.end());
        }
        rig.host.noteOff(0, 60);
        rig.host.render(512);
        const std::size_t window = std::size_t(0.005 * rate), skip = std::size_t(0.02 * rate);
        const std::vector<double> env = sound::envelope(std::span<const float>(out.begin() + skip, out.end()), window);
        ASSERT_GT(env.front(), 1e-3) << rate;
        EXPECT_NEAR(-1.0 / sound::logDecayRate(env, 0.005), tau, 0.03 * tau) << rate;
    }
}

}  // namespace
