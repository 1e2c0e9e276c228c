// What the organ reports to its host as MIDI: program and bank choice,
// parameter moves and the controller dump, at most 54 events a block.
#include <gtest/gtest.h>

#include <vector>

#include "OrganRig.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"

namespace {

// A drawbar or the percussion harmonic moves in steps, not in a range.
bool stepped(int index)
{
    return index < q9param::kRotorSpeed || index == q9param::kPercussionHarmonic;
}

std::vector<MidiBytes> bytesOfAll(const std::vector<VstMidiEvent>& events)
{
    std::vector<MidiBytes> bytes;
    for (const auto& event : events)
        bytes.push_back(bytesOf(event));
    return bytes;
}

TEST(MidiOut, ProgramAndBankChoiceGoOutAsProgramChanges)
{
    Organ organ;
    Q9& q9 = *organ.q9;
    q9.selectProgram(14, false);  // bank 1, preset 2
    q9.selectBank(3);
    q9.selectPreset(9);
    q9.selectPreset(9);  // already current: nothing to report
    q9.setStoreMode(true);
    q9.selectBank(5);  // store mode: only the bank changes
    const std::vector<MidiBytes> expected = {{0xC0, 38, 0}, {0xC0, 45, 0}};
    EXPECT_EQ(bytesOfAll(organ.sentWithNextBlock()), expected);
}

TEST(MidiOut, EveryEventIsACompleteMidiRecord)
{
    Organ organ;
    organ.q9->queueMidiOut(0x92, 60, 64);
    const auto sent = organ.sentWithNextBlock();
    ASSERT_EQ(sent.size(), 1u);
    const VstMidiEvent& e = sent[0];
    EXPECT_EQ(e.type, kVstMidiType);
    EXPECT_EQ(e.byteSize, 24);
    EXPECT_EQ(e.deltaFrames, 0);
    EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(e.noteLength, 0);
    EXPECT_EQ(e.noteOffset, 0);
    EXPECT_EQ(e.midiData[3], 0);
    EXPECT_EQ(e.detune, 0);
    EXPECT_EQ(e.noteOffVelocity, 0);
}

TEST(MidiOut, ABlockCarriesAtMost54Events)
{
    Organ organ;
    const std::size_t callsBefore = organ.host.callsOf(audioMasterProcessEvents).size();
    EXPECT_TRUE(organ.sentWithNextBlock().empty());
    EXPECT_EQ(organ.host.callsOf(audioMasterProcessEvents).size(), callsBefore) << "nothing queued, nothing sent";

    for (int i = 0; i < 55; ++i)
        organ.q9->queueMidiOut(0x90, 60, i);
    const auto sent = organ.sentWithNextBlock();
    ASSERT_EQ(sent.size(), 54u);
    for (int i = 0; i < 54; ++i)
        EXPECT_EQ(bytesOf(sent[i]).data2, i) << "the newest event is the one dropped";

    organ.q9->queueMidiOut(0xB0, 8, 1);
    const std::vector<MidiBytes> next = {{0xB0, 8, 1}};
    EXPECT_EQ(bytesOfAll(organ.sentWithNextBlock()), next);
}

// A control dragged through more values than a block holds: the block
// carries the value it ended on, at the place of the first change, and the
// notes between the changes each in their place.
TEST(MidiOut, ADragLeavesWithItsLastValue)
{
    Organ organ;
    organ.q9->queueMidiOut(0x90, 60, 64);
    for (int value = 0; value < 100; ++value) {
        organ.q9->queueMidiOut(0xB0, 7, value);
        organ.q9->queueMidiOut(0xB1, 7, 127 - value);  // another channel, its own controller
        if (value % 25 == 0)
            organ.q9->queueMidiOut(0x90, 60, value % 2 ? 0 : 64);
    }
    organ.q9->queueMidiOut(0xC0, 5, 0);
    organ.q9->queueMidiOut(0xB0, 8, 1);
    const std::vector<MidiBytes> expected = {{0x90, 60, 64}, {0xB0, 7, 99}, {0xB1, 7, 28}, {0x90, 60, 64},
        {0x90, 60, 0}, {0x90, 60, 64}, {0x90, 60, 0}, {0xC0, 5, 0}, {0xB0, 8, 1}};
    EXPECT_EQ(bytesOfAll(organ.sentWithNextBlock()), expected);

    organ.q9->queueMidiOut(0xB0, 7, 3);
    const std::vector<MidiBytes> next = {{0xB0, 7, 3}};
    EXPECT_EQ(bytesOfAll(organ.sentWithNextBlock()), next) << "a sent change leaves nothing waiting";
}

TEST(MidiOut, NoValueBecomesAStatusByte)
{
    Organ organ;
    organ.q9->queueMidiOut(0xB0, 190, 300);
    organ.q9->queueMidiOut(0xB0, -5, -1);
    const std::vector<MidiBytes> expected = {{0xB0, 127, 127}, {0xB0, 0, 0}};
    EXPECT_EQ(bytesOfAll(organ.sentWithNextBlock()), expected);
}

// The hidden vibrato/chorus mode echoes the mix and depth it sets.
TEST(MidiOut, TheVibratoModeEchoesItsMixAndDepth)
{
    Organ organ;
    organ.q9->setParameter(Q9::kVibratoModeParameter, 1.0f);
    const std::vector<MidiBytes> expected = {{0xB0, 73, 63}, {0xB0, 74, 95}};
    EXPECT_EQ(bytesOfAll(organ.sentWithNextBlock()), expected);
}

TEST(MidiOut, TheDumpSendsEveryParameterOnItsOutController)
{
    Organ organ;
    for (int i = 0; i < kQ9ParameterCount; ++i)
        organ.q9->setParameter(i, 0.5f);
    organ.q9->controllerDump();
    const auto sent = organ.sentWithNextBlock();
    ASSERT_EQ(sent.size(), 54u);
    for (int i = 0; i < kQ9ParameterCount; ++i) {
        // A drawbar or the percussion harmonic at 0.5 stands at step 4, which
        // comes back only from 64; a switch at 0.5 is on; every other value
        // is truncated.
        const int value = kQ9Parameters[i].isSwitch ? 127 : stepped(i) ? 64 : 63;
        const MidiBytes expected {0xB0, kQ9Parameters[i].outController, value};
        EXPECT_EQ(bytesOf(sent[i]), expected) << "parameter " << i;
    }
}

TEST(MidiOut, EarlierEventsPushTheEndOfTheDumpPastTheLimit)
{
    Organ organ;
    organ.q9->queueMidiOut(0xC0, 3, 0);
    organ.q9->controllerDump();
    const auto sent = organ.sentWithNextBlock();
    ASSERT_EQ(sent.size(), 54u);
    EXPECT_EQ(bytesOf(sent.back()).data1, kQ9Parameters[q9param::kSpread].outController);
}

// A receiver that reads the dump with the same controller numbers sets the
// same drawbar steps back, whatever the step, and the same switches.
TEST(MidiOut, TheDumpBringsEveryDrawbarStepBack)
{
    for (int shift = 0; shift <= 8; ++shift) {
        Organ sender;
        for (int i = 0; i < kQ9ParameterCount; ++i)
            sender.q9->setParameter(i, float((i + shift) % 9) / 8.0f);
        sender.q9->setParameter(q9param::kPercussionHarmonic, float(shift) / 8.0f + 0.01f);  // between two steps
        sender.q9->controllerDump();
        Organ receiver;
        for (const auto& event : sender.sentWithNextBlock()) {
            const MidiBytes bytes = bytesOf(event);
            for (int i = 0; i < kQ9ParameterCount; ++i)
                if (kQ9Parameters[i].outController == bytes.data1)
                    receiver.host.controlChange(0, kQ9Parameters[i].inController, bytes.data2);
        }
        receiver.host.render(64);
        for (int i = 0; i < kQ9ParameterCount; ++i) {
            const float sent = sender.q9->getParameter(i);
            const float back = receiver.q9->getParameter(i);
            if (stepped(i))
                EXPECT_EQ(int(back * 8.0f), int(sent * 8.0f)) << "parameter " << i << " at " << sent;
            else if (kQ9Parameters[i].isSwitch)
                EXPECT_EQ(back > 0.0f, sent > 0.0f) << "parameter " << i << " at " << sent;
            else
                EXPECT_NEAR(back, sent, 1.0f / 127.0f) << "parameter " << i;
        }
    }
}

}  // namespace
