// Each wrapper operation as the plug-in receives it: one dispatcher call
// with the table's arguments, or a call of the effect's own functions.
#include "HostRig.h"
#include "VstOpcodes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The arguments expected on the single new dispatcher call; hasPtr checks only whether ptr is
// non-null.
struct OperationCase {
    const char* name;
    std::function<void(IVSTPlug&)> call;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    bool hasPtr;
    float opt;
};

// File-scope buffers, so the pointers passed to the plug-in stay valid for every case: a 32-byte
// program name, one 8-frame input and two 8-frame outputs.
char programName[32] = "Full Organ";
VstPinProperties pin;
float in0[8], out0[8], out1[8];
float* ins[] = {in0};
float* outs[] = {out0, out1};

class Operations : public testing::TestWithParam<OperationCase> { };

TEST_P(Operations, SendOneDispatcherCall)
{
    TracedHost host;
    // Counted after construction, so the load calls are excluded and exactly one new call is
    // expected.
    const std::size_t before = host.trace.calls().size();
    GetParam().call(*host.plug);
    const auto calls = host.trace.calls();
    ASSERT_EQ(calls.size(), before + 1);
    const TraceCall& c = calls.back();
    EXPECT_EQ(c.opcode, GetParam().opcode);
    EXPECT_EQ(c.index, GetParam().index);
    EXPECT_EQ(c.value, GetParam().value);
    EXPECT_EQ(c.ptr != nullptr, GetParam().hasPtr);
    EXPECT_EQ(c.opt, GetParam().opt);
}

INSTANTIATE_TEST_SUITE_P(Host, Operations,
    testing::Values(OperationCase {"GetProductString",
                        [](IVSTPlug& p) {
                            char text[80];
                            EXPECT_TRUE(p.GetProductString(text));
                            EXPECT_STREQ(text, "Q9 Trace");
                        },
                        effGetProductString, 0, 0, true, 0.0f},
        OperationCase {
            "KeysRequired", [](IVSTPlug& p) { EXPECT_TRUE(p.KeysRequired()); }, effKeysRequired, 0, 0, false, 0.0f},
        OperationCase {
            "SetSampleRate", [](IVSTPlug& p) { p.SetSampleRate(48000.0f); }, effSetSampleRate, 0, 0, false, 48000.0f},
        OperationCase {"GetChunkOfAPreset",
            [](IVSTPlug& p) {
                void* data = nullptr;
                // A preset chunk goes out with index 1, and the trace answers a 16-byte chunk.
                EXPECT_EQ(p.GetChunk(&data, true), 16);
                EXPECT_NE(data, nullptr);
            },
            effGetChunk, 1, 0, true, 0.0f},
        OperationCase {"SetChunkOfABank",
            [](IVSTPlug& p) {
                // A bank chunk uses index 0 and carries its size, 5, as the value.
                char data[5] = {};
                EXPECT_EQ(p.SetChunk(data, 5, false), 1);
            },
            effSetChunk, 0, 5, true, 0.0f},
        OperationCase {
            "SetChunkEmpty", [](IVSTPlug& p) { p.SetChunk(nullptr, 0, false); }, effSetChunk, 0, 0, false, 0.0f},
        OperationCase {"SetProgram", [](IVSTPlug& p) { p.SetProgram(17); }, effSetProgram, 0, 17, false, 0.0f},
        OperationCase {
            "SetProgramName", [](IVSTPlug& p) { p.SetProgramName(programName); }, effSetProgramName, 0, 0, true, 0.0f},
        OperationCase {
            "GetProgramName", [](IVSTPlug& p) { p.GetProgramName(programName); }, effGetProgramName, 0, 0, true, 0.0f},
        OperationCase {"GetOutputProperties", [](IVSTPlug& p) { EXPECT_TRUE(p.GetOutputProperties(1, &pin)); },
            effGetOutputProperties, 1, 0, true, 0.0f},
        OperationCase {"ProcessEvents",
            [](IVSTPlug& p) {
                // A one-slot block with no events still reaches the plug-in as a non-null pointer.
                VstEventsBlock<1> none;
                p.ProcessEvents(none.asVstEvents());
            },
            effProcessEvents, 0, 0, true, 0.0f},
        OperationCase {
            "FlushEventsOfAnEmptyBlock", [](IVSTPlug& p) { p.FlushEvents(); }, effProcessEvents, 0, 0, true, 0.0f},
        OperationCase {"VendorSpecific", [](IVSTPlug& p) { EXPECT_TRUE(p.VendorSpecific(0, nullptr, 0)); },
            effVendorSpecific, 0, 0, false, 0.0f},
        OperationCase {"EditOpen", [](IVSTPlug& p) { EXPECT_EQ(p.EditOpen(reinterpret_cast<void*>(0x77)), 1); },
            effEditOpen, 0, 0, true, 0.0f},
        OperationCase {"EditClose", [](IVSTPlug& p) { p.EditClose(); }, effEditClose, 0, 0, false, 0.0f},
        OperationCase {"EditGetRect",
            [](IVSTPlug& p) {
                ERect* rect = nullptr;
                EXPECT_EQ(p.EditGetRect(&rect), 1);
                ASSERT_NE(rect, nullptr);
                EXPECT_EQ(rect->right, 600);
            },
            effEditGetRect, 0, 0, true, 0.0f},
        OperationCase {"EditIdle", [](IVSTPlug& p) { p.EditIdle(); }, effEditIdle, 0, 0, false, 0.0f},
        OperationCase {"Resume", [](IVSTPlug& p) { p.Resume(); }, effMainsChanged, 0, 1, false, 0.0f},
        OperationCase {"EditKeyDownKeepsTheLowBytes", [](IVSTPlug& p) { p.EditKeyDown('a', 0x1FF, 0x302); },
            effEditKeyDown, 'a', 0xFF, false, 2.0f}),
    [](const auto& info) { return info.param.name; });

// Operations that reach the plug-in without its dispatcher, or not at all.
TEST(Operations, DirectCallsAndTheQuietOnes)
{
    TracedHost host;
    IVSTPlug& p = *host.plug;
    // None of these calls may add a dispatcher call: parameters and audio go through the effect's
    // own functions, and MIDI only queues.
    const std::size_t calls = host.trace.calls().size();
    p.SetParameter(2, 0.25f);
    EXPECT_EQ(p.GetParameter(2), 0.25f);
    p.Process(ins, outs, 8);
    p.ProcessReplacing(ins, outs, 8);
    // 16 frames, the 8 of Process plus the 8 of ProcessReplacing.
    EXPECT_EQ(host.trace.counts().processedFrames, 16);
    p.EndBlock();
    p.QueueMidiEvent(1, 0, 60, 100);
    p.SetEventFrame(5);
    EXPECT_TRUE(p.HasEditor());
    EXPECT_NE(p.GetEditorWindow(), nullptr);
    EXPECT_EQ(p.GetTimeInfo(), &host.owner.timeInfo);
    EXPECT_EQ(host.trace.calls().size(), calls);
}

TEST(Operations, BadChunkArgumentsAreRefusedBeforeThePlugInSeesThem)
{
    TraceSetup setup;
    // A chunk size of 0 makes the trace plug-in report no chunk.
    setup.chunkSize = 0;
    TracedHost host(setup);
    const std::size_t calls = host.trace.calls().size();
    char data[4] = {};
    // A null buffer with a size, a negative size and a null out-pointer are each answered 0
    // without a dispatcher call.
    EXPECT_EQ(host.plug->SetChunk(nullptr, 4, false), 0);
    EXPECT_EQ(host.plug->SetChunk(data, -1, true), 0);
    EXPECT_EQ(host.plug->GetChunk(nullptr, false), 0);
    EXPECT_EQ(host.trace.calls().size(), calls);
    void* chunk = data;
    // Reaches the plug-in, which has no chunk, and the out-pointer is cleared to null.
    EXPECT_EQ(host.plug->GetChunk(&chunk, false), 0);
    EXPECT_EQ(chunk, nullptr) << "a plug-in without a chunk hands out none";
}

// MIDI through the wrapper: each message becomes one status byte for its
// manual and two 7-bit data bytes.
struct QueueCase {
    const char* name;
    int type, manual, data1, data2;
    std::vector<TraceEvent> expected;
};

class QueueMidi : public testing::TestWithParam<QueueCase> { };

TEST_P(QueueMidi, ReachesThePlugInAtTheNextFlush)
{
    TracedHost host;
    const QueueCase& c = GetParam();
    host.plug->QueueMidiEvent(c.type, c.manual, c.data1, c.data2);
    host.plug->FlushEvents();
    const auto events = host.trace.events();
    ASSERT_EQ(events.size(), c.expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].status, c.expected[i].status);
        EXPECT_EQ(events[i].data1, c.expected[i].data1);
        EXPECT_EQ(events[i].data2, c.expected[i].data2);
        EXPECT_EQ(events[i].frame, c.expected[i].frame);
    }
}

// The status is the type's low three bits over 0x80 plus the manual's low nibble, and data is
// masked to 7 bits: type 1 on manual 2 gives 0x92, type 9 and manual 0x13 give 0x93, and 200 and
// 300 become 72 and 44; type 254 yields no event.
INSTANTIATE_TEST_SUITE_P(Host, QueueMidi,
    testing::Values(QueueCase {"NoteOnPedal", 1, 2, 60, 100, {{0, 0x92, 60, 100, 0}}},
        QueueCase {"DataMaskedToSevenBits", 3, 0, 200, 300, {{0, 0xB0, 72, 44, 0}}},
        QueueCase {"TypeAndManualMasked", 9, 0x13, 1, 2, {{0, 0x93, 1, 2, 0}}},
        QueueCase {"SystemOnLowerManual", 7, 1, 0, 0, {{0, 0xF1, 0, 0, 0}}},
        QueueCase {"Type254Dropped", 254, 0, 60, 100, {}}),
    [](const auto& info) { return info.param.name; });

TEST(QueueMidi, EachFlushStartsANewBlockFromFrameZero)
{
    TracedHost host;
    host.plug->QueueMidiEvent(1, 0, 60, 100);
    // The frame is set before the first flush, yet the second block's event is still at frame 0,
    // because each flush starts counting again.
    host.plug->SetEventFrame(30);
    host.plug->FlushEvents();
    host.plug->QueueMidiEvent(0, 0, 60, 0);
    host.plug->FlushEvents();
    const auto events = host.trace.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].block, 1);
    EXPECT_EQ(events[1].frame, 0);
    EXPECT_EQ(host.trace.counts().blocks, 2);
}

}  // namespace
