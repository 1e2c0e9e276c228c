// Control changes and program changes from MIDI: the controller map with
// its channel offsets and switches, all notes off, all sound off, the
// tonewheel-set choice, and program change on each channel.
#include "OrganRig.h"
#include "Q9Inspection.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"
#include "SoundAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <thread>

namespace {

// Zero-based MIDI channels, also used as manual indices when reading keyVelocity, so channel n is
// expected to land on manual n.
constexpr int kUpper = 0, kLower = 1, kPedal = 2;

// One row of the upper-channel map: the parameter index a controller must move. isSwitch marks
// on/off parameters, which the test drives with 64 and 63 instead of 127 and 64.
struct Mapping {
    int controller;
    int parameter;
    bool isSwitch;
};

// Which parameter each controller moves on the upper channel.
constexpr Mapping kMap[] = {
    {3, 53, false},
    {7, 39, false},
    {8, 50, false},
    {9, 52, false},
    {10, 51, false},
    {11, 25, false},
    {20, 15, false},
    {21, 17, false},
    {22, 16, false},
    {23, 18, false},
    {24, 19, false},
    {25, 20, false},
    {26, 21, false},
    {27, 22, false},
    {28, 23, false},
    {30, 26, true},
    {31, 27, true},
    {32, 6, false},
    {33, 8, false},
    {34, 7, false},
    {35, 9, false},
    {36, 10, false},
    {37, 11, false},
    {38, 12, false},
    {39, 13, false},
    {40, 14, false},
    {41, 0, false},
    {42, 2, false},
    {43, 1, false},
    {44, 3, false},
    {45, 4, false},
    {46, 5, false},
    {65, 24, true},
    {66, 28, true},
    {67, 29, true},
    {68, 30, true},
    {69, 31, true},
    {70, 32, false},
    {71, 33, false},
    {72, 34, false},
    {73, 35, false},
    {74, 36, false},
    {75, 37, false},
    {76, 38, false},
    {78, 40, false},
    {79, 41, false},
    {80, 45, false},
    {81, 42, false},
    {82, 43, false},
    {83, 44, false},
    {90, 49, false},
    {91, 46, false},
    {92, 47, false},
    {93, 48, false},
};

using Values = std::array<float, kQ9ParameterCount>;

// Reads every parameter back through the host, so the tests compare what a host would see, not
// engine internals.
Values parameters(OrganRig& rig)
{
    Values values {};
    for (int i = 0; i < kQ9ParameterCount; ++i)
        values[i] = rig.host.getParameter(i);
    return values;
}

// Sends one control change and answers the parameters afterwards.
Values afterControl(OrganRig& rig, int channel, int controller, int value)
{
    // Rendering one 64-frame block makes the organ handle the queued control change before the
    // parameters are read back.
    rig.host.controlChange(channel, controller, value);
    rig.host.render(64);
    return parameters(rig);
}

// Every parameter but `moved` (none for -1) as before.
void expectUnchangedBut(const Values& before, const Values& after, int moved, const char* what, int controller)
{
    // With moved at -1 no index is skipped, so every parameter must be unchanged.
    for (int i = 0; i < kQ9ParameterCount; ++i) {
        if (i == moved)
            continue;
        EXPECT_EQ(after[i], before[i]) << what << ": controller " << controller << " moved parameter " << i;
    }
}

// One rig serves all rows, so `before` for each row includes what earlier rows left behind. Both
// steps compare against the state before the row's first step.
TEST(Controllers, EachMappedControllerMovesItsParameterAndNothingElse)
{
    OrganRig rig;
    for (const Mapping& m : kMap) {
        const Values before = parameters(rig);
        struct Step {
            int value;
            float expected;
        };
        // A switch must turn on at 64 and off at 63, so its threshold lies between them. A
        // continuous controller maps value/127: 127 gives 1.0 and 64 gives 64/127, about 0.504.
        const std::array<Step, 2> steps = m.isSwitch ? std::array<Step, 2> {{{64, 1.0f}, {63, 0.0f}}}
                                                     : std::array<Step, 2> {{{127, 1.0f}, {64, 64.0f / 127.0f}}};
        for (const auto& [value, expected] : steps) {
            const Values after = afterControl(rig, kUpper, m.controller, value);
            EXPECT_FLOAT_EQ(after[m.parameter], expected) << "controller " << m.controller << " value " << value;
            expectUnchangedBut(before, after, m.parameter, "mapped", m.controller);
        }
    }
}

// `before` is taken once and the rig is shared, so a stray change by any controller also fails
// every later check.
TEST(Controllers, UnmappedControllersMoveNothing)
{
    OrganRig rig;
    const Values before = parameters(rig);
    for (int controller = 0; controller < 120; ++controller) {
        const bool mapped = std::any_of(
            std::begin(kMap), std::end(kMap), [controller](const Mapping& m) { return m.controller == controller; });
        // 64 and 100 are left out because the tests below cover them. The loop stops below 120,
        // where the channel mode messages begin.
        if (mapped || controller == 64 || controller == 100)
            continue;
        for (int channel : {kUpper, kLower, kPedal})
            expectUnchangedBut(before, afterControl(rig, channel, controller, 127), -1, "unmapped", controller);
    }
}

// One expected routing on the lower or pedal channel, compared against a fresh rig.
struct Offset {
    int channel, controller, parameter;  // -1: nothing moves
};

TEST(Controllers, LowerAndPedalChannelsMoveTheirOwnDrawbars)
{
    // The drawbar controllers from 20 up move the lower drawbars (20 moves parameter 6, which
    // upper controller 32 also moves) and the pedal drawbars (20 moves 0, as upper 41 does). On
    // lower, 30 and 31 both move 26; 29 moves nothing. Volume (7) acts only on the upper channel,
    // while 11 and 66 act on the other channels too.
    const Offset cases[] = {
        {kLower, 20, 6},
        {kLower, 21, 8},
        {kLower, 22, 7},
        {kLower, 28, 14},
        {kLower, 31, 26},
        {kLower, 30, 26},
        {kLower, 29, -1},
        {kPedal, 20, 0},
        {kPedal, 21, 2},
        {kPedal, 22, 1},
        {kPedal, 25, 5},
        {kPedal, 26, 21},
        {kPedal, 31, 27},
        {kLower, 7, -1},
        {kPedal, 7, -1},
        {kLower, 11, 25},
        {kPedal, 66, 28},
    };
    // A fresh rig per case keeps each case's `before` free of earlier cases.
    for (const Offset& c : cases) {
        OrganRig rig;
        const Values before = parameters(rig);
        const Values after = afterControl(rig, c.channel, c.controller, 127);
        // Only a row with a real parameter has a target value to check; rows with -1 go straight
        // to the check that nothing moved.
        if (c.parameter >= 0) {
            EXPECT_EQ(after[c.parameter], 1.0f) << "channel " << c.channel << " controller " << c.controller;
        }
        expectUnchangedBut(before, after, c.parameter, "offset", c.controller);
    }
}

// A sounding chord, then the controller at frame 100 of a block: silence
// within milliseconds, and the organ plays the next note again.
TEST(Controllers, AllNotesOffAndAllSoundOffSilenceAtOnceAndTheOrganPlaysOn)
{
    // 120 is all sound off, 123 all notes off, and 124 to 127 are the omni and mono/poly mode
    // messages, which standard MIDI treats as all notes off as well. 120 is sent on the pedal
    // channel to show that it silences every manual.
    for (int controller : {120, 123, 124, 125, 126, 127}) {
        OrganRig rig;
        rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 1.0f);
        rig.host.setParameter(q9param::kLowerDrawbars + q9param::kEightFoot, 1.0f);
        rig.host.setParameter(q9param::kKeyClick, 1.0f);
        rig.host.noteOn(kUpper, 60, 100);
        rig.host.noteOn(kUpper, 67, 100);
        rig.host.noteOn(kLower, 48, 100);
        rig.play(0.1);
        // The fourth argument places the event at frame 100 of the next block, so the first 100
        // frames must still sound.
        rig.host.controlChange(controller == 120 ? kPedal : kUpper, controller, 0, 100);
        const StereoBuffer block = rig.host.render(1024);
        // At 44.1 kHz, 441 frames are 10 ms, so silence is measured from frame 541 onward.
        const std::span<const float> x(block.left);
        EXPECT_GT(sound::rms(x.first(100)), kSounding) << controller;
        // Only the output low-pass still rings (about 1 ms per factor e).
        EXPECT_LT(sound::rms(x.subspan(100 + 441)), kSilent) << controller << ": silent within 10 ms";
        // All three manuals and all 128 keys must be cleared, not only the keys that were played.
        for (int manual = 0; manual < 3; ++manual)
            for (int key = 0; key < 128; ++key)
                ASSERT_EQ(rig.engine().keyVelocity(manual, key), 0) << controller;

        rig.host.noteOn(kUpper, 72, 100);
        EXPECT_GT(sound::rms(rig.play(0.2)), kSounding) << controller << ": the organ plays again";
    }
}

// The lower key is released while the hold pedal keeps it sounding. All sound off (120) must end
// it even though the pedal is still down.
TEST(Controllers, AllSoundOffAlsoEndsHeldKeys)
{
    OrganRig rig;
    rig.host.setParameter(q9param::kLowerDrawbars + q9param::kEightFoot, 1.0f);
    rig.host.controlChange(kLower, 64, 127);
    rig.host.noteOn(kLower, 48, 100);
    rig.host.noteOff(kLower, 48);
    rig.play(0.1);
    rig.host.controlChange(kLower, 120, 0);
    // The 0.05 s render lets the output decay before the level is measured.
    rig.play(0.05);
    EXPECT_LT(sound::rms(rig.play(0.1)), kSilent);
    rig.host.controlChange(kLower, 64, 0);
    rig.host.noteOn(kLower, 48, 100);
    // The release comes 256 frames into the same block as the note on, so the note sounds briefly
    // and then must stop.
    rig.host.noteOff(kLower, 48, 256);
    rig.play(0.05);
    EXPECT_LT(sound::rms(rig.play(0.1)), kSilent) << "the hold pedal was let go too";
}

// The set is loaded by the plug-in's worker, not in the audio block: the id
// changes while no block runs.
TEST(Controllers, ControllerHundredChoosesTheTonewheelSetOffTheAudioThread)
{
    // Index 1 of the tonewheel sets is chosen by controller value 1 and index 0 by value 0. The
    // wait loops poll the id because the load finishes on another thread.
    OrganRig rig;
    Q9& organ = rig.organ();
    const int first = organ.getTonewheelSetId();
    const int second = organ.tonewheelIdAt(1);
    ASSERT_NE(second, 0) << "the build makes two sets";
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 1.0f);
    rig.host.noteOn(kUpper, 60, 100);
    rig.play(0.05);

    rig.host.controlChange(kUpper, 100, 1);
    rig.host.render(64);
    // One 64-frame block is enough for the key to be released, before the new set has loaded.
    EXPECT_EQ(rig.engine().keyVelocity(kUpper, 60), 0) << "all notes off first";
    // A single 10 s deadline bounds both waits for the set id.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (organ.getTonewheelSetId() != second && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(organ.getTonewheelSetId(), second);

    rig.host.noteOn(kUpper, 69, 100);
    const std::vector<float> x = rig.play(0.5);
    EXPECT_GT(sound::rms(x), kSounding) << "the new set plays";

    // None of 59, 60 or 127 may change the set. The 50 ms sleep gives the worker time to make a
    // load that would show.
    for (int value : {59, 60, 127}) {
        rig.host.controlChange(kUpper, 100, value);
        rig.play(0.05);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(organ.getTonewheelSetId(), second) << "an empty menu position or a value above 59 loads nothing";
    rig.host.controlChange(kUpper, 100, 0);
    rig.play(0.01);
    while (organ.getTonewheelSetId() != first && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(organ.getTonewheelSetId(), first);
}

TEST(Controllers, ProgramChangeActsPerChannel)
{
    // Every parameter of program 5 is set to 0.75 directly, so any parameter taken from it can be
    // recognised by that value.
    constexpr int kProgram = 5, kCurrent = 0;
    for (int channel : {kUpper, kLower, kPedal}) {
        OrganRig rig;
        Q9& organ = rig.organ();
        organ.selectProgram(kCurrent, false);
        for (int i = 0; i < kQ9ParameterCount; ++i)
            Q9Inspection::records(organ)[kProgram].setValue(i, 0.75f);
        const Values before = parameters(rig);
        rig.host.programChange(channel, kProgram);
        rig.host.render(64);
        const Values after = parameters(rig);
        for (int i = 0; i < kQ9ParameterCount; ++i) {
            using namespace q9param;
            // Pedal drawbars lie below kLowerDrawbars. The lower part is its drawbars plus
            // kLowerVibrato. The upper part runs from kUpperDrawbars up to kRotorSpeed and from
            // kUpperVibrato to the end. Each channel must take only its own part.
            const bool pedalDrawbar = i < kLowerDrawbars;
            const bool lowerPart = (i >= kLowerDrawbars && i < kUpperDrawbars) || i == kLowerVibrato;
            const bool upperPart = (i >= kUpperDrawbars && i < kRotorSpeed) || i >= kUpperVibrato;
            const bool takes = channel == kUpper ? upperPart : channel == kLower ? lowerPart : pedalDrawbar;
            // The hidden mode follows "Vib Mix" and "VibDpth" only.
            EXPECT_EQ(after[i], takes ? 0.75f : before[i]) << "channel " << channel << " parameter " << i;
        }
        // Only the upper channel changes the current program. The lower channel instead marks
        // program 5 as the preset key.
        EXPECT_EQ(organ.getProgram(), channel == kUpper ? kProgram : kCurrent) << "channel " << channel;
        if (channel == kLower) {
            EXPECT_EQ(organ.markedPresetKey(), kProgram);
        }
    }
}

// 127 is past the last program, so the organ must clamp to kProgramCount - 1.
TEST(Controllers, ProgramChangeBeyondTheLastProgramTakesTheLast)
{
    OrganRig rig;
    rig.host.programChange(kUpper, 127);
    rig.host.render(64);
    EXPECT_EQ(rig.organ().getProgram(), Q9Program::kProgramCount - 1);
}

}  // namespace
