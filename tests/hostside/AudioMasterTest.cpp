// What the host answers when the plug-in calls it, including the calls a
// careless or hostile plug-in makes.
#include "HostRig.h"
#include "VstOpcodes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace {

// One row of the table; name also becomes the test's suffix, so each must be unique.
struct AnswerCase {
    const char* name;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    const char* text;  // passed as ptr when set
    VstIntPtr expected;
};

class Answers : public testing::TestWithParam<AnswerCase> { };

// Each row calls the host callback once with an effect, and, for the answers that need no plug-in,
// once more without one.
TEST_P(Answers, AreThoseOfTheHostsTable)
{
    TracedHost host;
    const AnswerCase& c = GetParam();
    char buffer[16] = {};
    if (c.text)
        std::memcpy(buffer, c.text, std::strlen(c.text) + 1);
    EXPECT_EQ(host.trace.master(c.opcode, c.index, c.value, c.text ? buffer : nullptr), c.expected);
    // The answers that need no plug-in are the same without an effect.
    if (c.opcode != audioMasterGetTime && c.opcode != audioMasterSizeWindow)
        EXPECT_EQ(host.trace.master(c.opcode, c.index, c.value, c.text ? buffer : nullptr, 0.0f, true), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Host, Answers,
    testing::Values(AnswerCase {"Version", audioMasterVersion, 0, 0, nullptr, 1},
        AnswerCase {"VendorVersion", audioMasterGetVendorVersion, 0, 0, nullptr, 1100},
        AnswerCase {"CanDoSizeWindow", audioMasterCanDo, 0, 0, "sizeWindow", 1},
        AnswerCase {"CanDoOtherText", audioMasterCanDo, 0, 0, "sendVstMidiEvent", 0},
        AnswerCase {"CanDoShortText", audioMasterCanDo, 0, 0, "size", 0},
        AnswerCase {"CanDoLongerText", audioMasterCanDo, 0, 0, "sizeWindows", 0},
        AnswerCase {"CanDoEmptyText", audioMasterCanDo, 0, 0, "", 0},
        AnswerCase {"CanDoNull", audioMasterCanDo, 0, 0, nullptr, 0},
        AnswerCase {"VendorNull", audioMasterGetVendorString, 0, 0, nullptr, 0},
        AnswerCase {"ProductNull", audioMasterGetProductString, 0, 0, nullptr, 0},
        AnswerCase {"Automate", audioMasterAutomate, 1, 0, nullptr, 0},
        AnswerCase {"CurrentId", audioMasterCurrentId, 0, 0, nullptr, 0},
        AnswerCase {"WantMidi", audioMasterWantMidi, 0, 0, nullptr, 0},
        AnswerCase {"SampleRate", audioMasterGetSampleRate, 0, 0, nullptr, 0},
        AnswerCase {"BlockSize", audioMasterGetBlockSize, 0, 0, nullptr, 0},
        AnswerCase {"HostVendorSpecific", audioMasterVendorSpecific, 0, 0, nullptr, 0},
        AnswerCase {"Language", audioMasterGetLanguage, 0, 0, nullptr, 0},
        AnswerCase {"BeyondTheTable", 1000, 0, 0, nullptr, 0}, AnswerCase {"Negative", -1, 0, 0, nullptr, 0},
        AnswerCase {"SizeWindowTooNarrow", audioMasterSizeWindow, 0, 300, nullptr, 0},
        AnswerCase {"SizeWindowNegative", audioMasterSizeWindow, -500, 300, nullptr, 0},
        AnswerCase {"SizeWindowTooTall", audioMasterSizeWindow, 500, 32768, nullptr, 0},
        AnswerCase {"SizeWindowHugeValue", audioMasterSizeWindow, 500, VstIntPtr(1) << 40, nullptr, 0}),
    [](const auto& info) { return info.param.name; });

TEST(Answers, VendorAndProductAreCopiedWithTheirEndButAnswerZero)
{
    TracedHost host;
    char text[64];
    // The buffer is filled with 'x', so that text[6] still being 'x' shows only the five-letter
    // string and its terminator were written.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(host.trace.master(audioMasterGetVendorString, 0, 0, text), 0);
    EXPECT_STREQ(text, "Orvex");
    EXPECT_EQ(text[6], 'x');
    EXPECT_EQ(host.trace.master(audioMasterGetProductString, 0, 0, text), 0);
    EXPECT_STREQ(text, "OXStandHost");
}

TEST(Answers, TimeIsTheClocksRecordOrNothing)
{
    TracedHost host;
    // The owner's own record comes back as the answer, even with a nonzero value.
    EXPECT_EQ(host.trace.master(audioMasterGetTime, 0, 0xFFFF), reinterpret_cast<VstIntPtr>(&host.owner.timeInfo));
    EXPECT_EQ(host.plug->GetTimeInfo(), &host.owner.timeInfo);
    EXPECT_EQ(host.trace.master(audioMasterGetTime, 0, 0, nullptr, 0.0f, true), 0);
    host.owner.hasClock = false;
    EXPECT_EQ(host.trace.master(audioMasterGetTime), 0);
    // A host built with false as its second argument has no record to hand out, so both the
    // callback and GetTimeInfo give nothing.
    TracedHost ownerless({}, false);
    EXPECT_EQ(ownerless.trace.master(audioMasterGetTime), 0);
    EXPECT_EQ(ownerless.plug->GetTimeInfo(), nullptr);
}

TEST(Answers, CallsFromInsideTheEntryNeedNoWrapper)
{
    TraceSetup setup;
    // The plug-in calls the host while still inside its entry point; the answers it recorded there
    // are checked below.
    setup.callsFromEntry = true;
    TracedHost host(setup);
    const TraceEntryAnswers answers = host.trace.entryAnswers();
    EXPECT_EQ(answers.version, 1);
    EXPECT_EQ(answers.time, 0);
    EXPECT_EQ(answers.sizeWindow, 0);
    EXPECT_EQ(answers.canDo, 1);
    ASSERT_TRUE(host.plug->IsLoaded());
    // A frame call with a 500 by 300 rect would mean a size request made during the entry reached
    // a frame.
    for (const FrameCall& f : host.frames.calls)
        EXPECT_NE(f.rect, TRect(0, 0, 500, 300)) << "no frame existed to resize";
    // Once loaded, the same plug-in finds its host.
    EXPECT_EQ(host.trace.master(audioMasterGetTime), reinterpret_cast<VstIntPtr>(&host.owner.timeInfo));
}

TEST(SizeWindow, KeepsThePositionAndSetsTheClientSize)
{
    TracedHost host;
    // Calls made while the host was set up are cleared, so only the resizes below are counted.
    host.frames.calls.clear();
    EXPECT_EQ(host.trace.master(audioMasterSizeWindow, 500, 300), 1);
    ASSERT_EQ(host.frames.calls.size(), 1u);
    EXPECT_EQ(host.frames.calls[0].what, "resize");
    EXPECT_EQ(host.frames.calls[0].position, TPoint(0, 0));
    EXPECT_EQ(host.frames.calls[0].rect, TRect(0, 0, 500, 300));
    EXPECT_EQ(host.trace.master(audioMasterSizeWindow, 32767, 1), 1);
    EXPECT_EQ(host.trace.master(audioMasterSizeWindow, 500, -300), 0);
    // Of three requests only the two accepted ones, 500 by 300 and 32767 by 1, reached the frame;
    // the negative height did not.
    EXPECT_EQ(host.frames.calls.size(), 2u);
}

TEST(SizeWindow, WithoutAFrameIsIgnored)
{
    TraceSetup setup;
    // With rectMode set to Refused, the size request answers 0 and reaches no frame.
    setup.rectMode = TraceRect::Refused;
    TracedHost host(setup);
    EXPECT_EQ(host.trace.master(audioMasterSizeWindow, 500, 300), 0);
    EXPECT_TRUE(host.frames.calls.empty());
}

TEST(Idle, RunsTheEditorsIdleOnceEvenWhenAskedFromInsideIt)
{
    TraceSetup setup;
    setup.idleInsideEditIdle = true;
    TracedHost host(setup);
    // The editor's idle calls audioMasterIdle back, yet only one effEditIdle is made, so the inner
    // request does not recurse.
    EXPECT_EQ(host.trace.master(audioMasterIdle), 0);
    EXPECT_EQ(host.trace.callsOf(effEditIdle).size(), 1u);
    host.plug->EditIdle();
    EXPECT_EQ(host.trace.callsOf(effEditIdle).size(), 2u);
    // Without an effect, idle reaches no editor and the count stays at 2.
    EXPECT_EQ(host.trace.master(audioMasterIdle, 0, 0, nullptr, 0.0f, true), 0);
    EXPECT_EQ(host.trace.callsOf(effEditIdle).size(), 2u);
}

// The plug-in's MIDI leaves on the upper manual's channel, to all outputs.
struct MidiOutCase {
    const char* name;
    std::vector<std::array<unsigned char, 4>> sent;  // by the plug-in
    int upperChannel;
    std::vector<std::uint32_t> expected;
};

class MidiOut : public testing::TestWithParam<MidiOutCase> { };

// The channel nibble of each status byte becomes the upper channel, and the four bytes are packed
// first byte lowest. For example, 0x94 0x3C 0x40 with channel 0 gives 0x90, packed as 0x403C90.
TEST_P(MidiOut, LeavesOnTheUpperChannel)
{
    TracedHost host;
    host.owner.upperChannel = GetParam().upperChannel;
    std::vector<VstMidiEvent> records;
    for (const auto& bytes : GetParam().sent) {
        VstMidiEvent e {};
        e.type = kVstMidiType;
        e.byteSize = 24;
        std::memcpy(e.midiData, bytes.data(), 4);
        records.push_back(e);
    }
    // A SysEx event goes first, to show that non-MIDI events are skipped.
    VstEvent sysex {kVstSysExType, 16, 0, 0, {}};
    VstEventsBlock<8> block;
    block.events[0] = &sysex;
    for (std::size_t i = 0; i < records.size(); ++i)
        block.events[i + 1] = reinterpret_cast<VstEvent*>(&records[i]);
    block.numEvents = static_cast<VstInt32>(records.size() + 1);
    // This copy lets the test show afterwards that the host rewrote no byte of the plug-in's
    // records.
    const std::vector<VstMidiEvent> before = records;

    EXPECT_EQ(host.trace.master(audioMasterProcessEvents, 0, 0, block.asVstEvents()), 0);
    EXPECT_EQ(host.owner.sent, GetParam().expected);
    for (int port : host.owner.ports)
        EXPECT_EQ(port, 0);
    EXPECT_EQ(std::memcmp(before.data(), records.data(), records.size() * sizeof(VstMidiEvent)), 0)
        << "the plug-in's own records are left as it wrote them";
}

INSTANTIATE_TEST_SUITE_P(Host, MidiOut,
    testing::Values(MidiOutCase {"NoteOnChannel5ToUpper0", {{0x94, 0x3C, 0x40, 0}}, 0, {0x403C90}},
        MidiOutCase {"ChannelAlreadyRight", {{0xB3, 7, 100, 0}}, 3, {0x6407B3}},
        MidiOutCase {"EveryChannelMessage", {{0x80, 1, 2, 0}, {0xA1, 3, 4, 0}, {0xC2, 5, 0, 0}, {0xEF, 0, 64, 0}}, 9,
            {0x020189, 0x0403A9, 0x0005C9, 0x4000E9}},
        MidiOutCase {"ClockLeavesUnchanged", {{0xF8, 0, 0, 0}}, 5, {0xF8}},
        MidiOutCase {"SystemExclusiveStartUnchanged", {{0xF0, 0x7E, 0, 0}}, 5, {0x7EF0}},
        MidiOutCase {"FourthByteGoesAlong", {{0x90, 60, 1, 0x12}}, 0, {0x12013C90}}),
    [](const auto& info) { return info.param.name; });

TEST(MidiOut, WithoutDriverOrEventsNothingIsSent)
{
    TracedHost host;
    // A call with no event block sends nothing and answers 0.
    EXPECT_EQ(host.trace.master(audioMasterProcessEvents), 0);
    VstMidiEvent e {kVstMidiType, 24, 0, 0, 0, 0, {char(0x90), 60, 100, 0}, 0, 0, 0, 0};
    VstEventsBlock<2> block;
    block.numEvents = 2;
    // The null entry is skipped, and the note still goes out once the driver is there.
    block.events[0] = nullptr;
    block.events[1] = reinterpret_cast<VstEvent*>(&e);
    host.owner.hasDriver = false;
    host.trace.master(audioMasterProcessEvents, 0, 0, block.asVstEvents());
    EXPECT_TRUE(host.owner.sent.empty());
    host.owner.hasDriver = true;
    host.trace.master(audioMasterProcessEvents, 0, 0, block.asVstEvents());
    EXPECT_EQ(host.owner.sent, (std::vector<std::uint32_t> {0x643C90}));
}

// Keys the plug-in's editor passes on reach the application.
TEST(KeyCallback, PressesAndReleasesReachTheApplication)
{
    RecordingKeys keys;
    TracedHost host;
    ASSERT_TRUE(host.trace.key(301, 0xFF, 30, true));
    // Traced against the expected list, 301 records a press only with the flag set, 303 always
    // records a release, and 302 records nothing. The second argument keeps its low two bits, so
    // 0xFF and 7 give 3.
    host.trace.key(301, 1, 31, false);  // a press without the down flag
    host.trace.key(303, 2, 30, false);
    host.trace.key(302, 0, 32, true);
    host.trace.key(303, 7, 33, true);
    EXPECT_EQ(keys.keys, (std::vector<RecordingKeys::Key> {{3, 30, true}, {2, 30, false}, {3, 33, false}}));
    host.unload();
    EXPECT_FALSE(host.trace.key(301, 0, 30, true)) << "unloading withdraws the callback";
}

}  // namespace
