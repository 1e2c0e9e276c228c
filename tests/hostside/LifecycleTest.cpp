// Bringing the plug-in up and down: the calls it receives, in order, and
// what each kind of broken library leaves behind.
#include "HostRig.h"
#include "MessageSink.h"
#include "TVSTPlug.h"
#include "VstOpcodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The plug-in's dispatcher calls and the frame's calls as one sequence.
std::vector<std::string> sequence(const TracedHost& host, const std::vector<TraceCall>& calls, VstIntPtr wrapper)
{
    // Names pointer-sized arguments so the expected lines do not depend on addresses: the wrapper
    // itself, the key callback and the frame's window handle; any other non-zero value prints as
    // "set".
    auto show = [&](VstIntPtr v) {
        if (v == wrapper)
            return std::string("wrapper");
        if (v == reinterpret_cast<VstIntPtr>(&TVSTPlug::KeyCallback))
            return std::string("key callback");
        if (v == reinterpret_cast<VstIntPtr>(host.frames.window))
            return std::string("frame window");
        return std::string(v ? "set" : "0");
    };
    std::vector<std::string> lines;
    // Emits the frame calls logged while exactly this many dispatcher calls had been seen, so a
    // frame call stamped 3 lands just before calls[3].
    auto frameCallsAt = [&](int position) {
        for (const FrameCall& f : host.frames.calls)
            if (f.callsBefore == position) {
                std::string line = "frame " + f.what;
                // A resize prints the position, then the rectangle as left, top, right, bottom.
                if (f.what == "resize")
                    line += " at " + std::to_string(f.position.X()) + "," + std::to_string(f.position.Y()) + " to " +
                        std::to_string(f.rect.Left()) + "," + std::to_string(f.rect.Top()) + "," +
                        std::to_string(f.rect.Right()) + "," + std::to_string(f.rect.Bottom());
                if (f.what == "title")
                    line += " " + f.text;
                lines.push_back(line);
            }
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        frameCallsAt(static_cast<int>(i));
        const TraceCall& c = calls[i];
        lines.push_back("op " + std::to_string(c.opcode) + " index " + std::to_string(c.index) + " value " +
            show(c.value) + " ptr " + show(reinterpret_cast<VstIntPtr>(c.ptr)));
    }
    // Catches frame calls made after the last dispatcher call.
    frameCallsAt(static_cast<int>(calls.size()));
    return lines;
}

struct BringUpCase {
    const char* name;
    TraceSetup setup;
    std::vector<std::string> expected;
};

TraceSetup withoutEditorFlag()
{
    TraceSetup s;
    s.editorFlag = false;
    return s;
}

// ERect is given top, left, bottom, right, so the default {0, 0, 400, 600} prints as
// "0,0,600,400", and {-5, 10, 300, 510} prints as "10,-5,510,300".
TraceSetup withRect(TraceRect mode, ERect rect = {0, 0, 400, 600})
{
    TraceSetup s;
    s.rectMode = mode;
    s.rect = rect;
    return s;
}

// The vendor-specific call hands the plug-in the wrapper and the key callback; the effect is
// opened after that.
const std::vector<std::string> kOpen = {
    "op 50 index 65535 value wrapper ptr key callback",
    "op 0 index 0 value 0 ptr 0",
};
const std::vector<std::string> kAskRect = {"op 13 index 0 value 0 ptr set"};
// A frame is created, placed at 100,100 and titled, and its window handle is passed to the
// editor-open call.
std::vector<std::string> inFrame(const std::string& rect)
{
    return {"frame create", "frame resize at 100,100 to " + rect, "frame title Q9", "frame window",
        "op 14 index 0 value 0 ptr frame window"};
}
const std::vector<std::string> kSuspend = {"op 12 index 0 value 0 ptr 0"};
// At unload the key callback is withdrawn (ptr 0), the editor is closed and the frame destroyed
// before the effect is closed.
const std::vector<std::string> kUnloadFrame = {
    "op 50 index 65535 value wrapper ptr 0",
    "op 15 index 0 value 0 ptr 0",
    "frame destroy",
    "op 1 index 0 value 0 ptr 0",
};
// The same unload without a frame to destroy.
const std::vector<std::string> kUnloadNoFrame = {
    "op 50 index 65535 value wrapper ptr 0",
    "op 15 index 0 value 0 ptr 0",
    "op 1 index 0 value 0 ptr 0",
};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class BringUp : public testing::TestWithParam<BringUpCase> { };

TEST_P(BringUp, CallsArriveInTheirOrderFromLoadToUnload)
{
    TracedHost host(GetParam().setup);
    ASSERT_TRUE(host.plug && host.plug->IsLoaded());
    // The wrapper's address is taken while the plug-in is loaded; the trace is read after unload,
    // so the unload calls appear in the sequence.
    const auto wrapper = reinterpret_cast<VstIntPtr>(dynamic_cast<TVSTPlug*>(host.plug));
    host.unload();
    EXPECT_EQ(sequence(host, host.trace.calls(), wrapper), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Host, BringUp,
    testing::Values(
        BringUpCase {"EditorInAFrame", {}, join({kOpen, kAskRect, inFrame("0,0,600,400"), kSuspend, kUnloadFrame})},
        // The rectangle's fields are signed 16-bit values, top first.
        BringUpCase {"OffsetRectangle", withRect(TraceRect::Given, {-5, 10, 300, 510}),
            join({kOpen, kAskRect, inFrame("10,-5,510,300"), kSuspend, kUnloadFrame})},
        BringUpCase {"NoEditorFlagGetsTheSmallFrame", withoutEditorFlag(),
            join({kOpen, inFrame("0,0,200,20"), kSuspend, kUnloadFrame})},
        BringUpCase {
            "NullRectangleMeansNoFrame", withRect(TraceRect::Null), join({kOpen, kAskRect, kSuspend, kUnloadNoFrame})},
        BringUpCase {"RefusedRectangleMeansNoFrame", withRect(TraceRect::Refused),
            join({kOpen, kAskRect, kSuspend, kUnloadNoFrame})}),
    [](const auto& info) { return info.param.name; });

// The factory refuses, so no editor-open call is made, yet the plug-in stays loaded and still gets
// its single mains-off call.
TEST(BringUp, FrameThatCannotBeMadeLeavesThePlugInOpenWithoutEditor)
{
    TraceLibrary trace;
    trace.setup({});
    FrameLog frames;
    frames.refuse = true;
    // Reset at the end, so the file-scope pointer does not outlive this local log.
    RecordFramesInto(&frames);
    IVSTPlug* plug = TVSTPlug::Create(nullptr, trace.path(), RecordingFrameFactory);
    ASSERT_TRUE(plug->IsLoaded());
    EXPECT_EQ(plug->GetEditorWindow(), nullptr);
    EXPECT_TRUE(trace.callsOf(effEditOpen).empty());
    EXPECT_EQ(trace.callsOf(effMainsChanged).size(), 1u);
    plug->Destroy();
    RecordFramesInto(nullptr);
}

// Libraries that give no plug-in: nothing is called, and only a missing
// library is the wrapper's to report.
struct FailureCase {
    const char* name;
    std::string path;
    TraceSetup setup;
    std::vector<std::string> messages;
};

TraceSetup entry(bool answersNull, bool badMagic)
{
    TraceSetup s;
    s.entryAnswersNull = answersNull;
    s.badMagic = badMagic;
    return s;
}

class NoPlugIn : public testing::TestWithParam<FailureCase> { };

TEST_P(NoPlugIn, LeavesTheWrapperEmptyAndQuiet)
{
    TraceLibrary trace;
    trace.setup(GetParam().setup);
    // Cleared first, so only messages from this load are compared; each must be of kind 0.
    msgbox::ClearRecorded();
    IVSTPlug* plug = TVSTPlug::Create(nullptr, GetParam().path, RecordingFrameFactory);
    ASSERT_NE(plug, nullptr);
    EXPECT_FALSE(plug->IsLoaded());
    EXPECT_EQ(plug->GetEditorWindow(), nullptr);
    std::vector<std::string> shown;
    for (const auto& m : msgbox::Recorded()) {
        shown.push_back(m.text);
        EXPECT_EQ(m.kind, 0);
    }
    EXPECT_EQ(shown, GetParam().messages);
    // Every operation answers as a wrapper without a plug-in does.
    ERect* rect = nullptr;
    void* chunk = nullptr;
    char text[80] = {};
    // Each query answers 0, false or null, and the remaining calls must return without reaching
    // the trace plug-in.
    EXPECT_EQ(plug->EditGetRect(&rect), 0);
    EXPECT_EQ(plug->GetChunk(&chunk, false), 0);
    EXPECT_FALSE(plug->GetProductString(text));
    EXPECT_FALSE(plug->HasEditor());
    EXPECT_FALSE(plug->VendorSpecific(0, nullptr, 0));
    EXPECT_EQ(plug->GetParameter(0), 0.0f);
    plug->QueueMidiEvent(1, 0, 60, 100);
    plug->FlushEvents();
    plug->Suspend();
    plug->Resume();
    plug->Destroy();
    // Holds even for the missing library, since the trace library the test opened is never handed
    // to the wrapper.
    EXPECT_TRUE(trace.calls().empty());
}

// The message names only the file, "Q9.001", not the full path.
INSTANTIATE_TEST_SUITE_P(Host, NoPlugIn,
    testing::Values(FailureCase {"MissingLibrary", "/nonexistent/Q9.001", {}, {"Q9.001 not found !"}},
        FailureCase {"NoEntry", Q9_NO_ENTRY_LIBRARY, {}, {}},
        FailureCase {"EntryAnswersNull", Q9_TRACE_PLUGIN, entry(true, false), {}},
        FailureCase {"NotAnEffectRecord", Q9_TRACE_PLUGIN, entry(false, true), {}}),
    [](const auto& info) { return info.param.name; });

TEST(SuspendResume, EachIsSentOnlyWhenItChangesTheState)
{
    TracedHost host;
    // Resume, Resume, Suspend, Suspend, Resume sends 1, nothing, 0, nothing, 1.
    host.plug->Resume();
    host.plug->Resume();
    host.plug->Suspend();
    host.plug->Suspend();
    host.plug->Resume();
    std::vector<VstIntPtr> mains;
    for (const TraceCall& c : host.trace.callsOf(effMainsChanged))
        mains.push_back(c.value);
    // The first 0 is the one sent at load.
    EXPECT_EQ(mains, (std::vector<VstIntPtr> {0, 1, 0, 1}));
    host.unload();
    // Four after unload, so unloading sends no mains change of its own.
    EXPECT_EQ(host.trace.callsOf(effMainsChanged).size(), 4u) << "unloading leaves the mains to the audio port";
}

}  // namespace
