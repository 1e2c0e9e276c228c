// What a test and the trace plug-in share: how the test chooses the
// plug-in's behaviour and how it reads back what the host did to it. The
// test opens the very library the host loads, so both see one copy of it.
#pragma once

#include "VstRecords.h"

// What the plug-in's process adds into each output sample (processReplacing
// writes it).
constexpr float kTraceOutputLevel = 0.25f;

// What the outputs carry: the constant above, a steady sine, or a sine at
// the pitch of the last note still held (silence while none is).
enum class TraceTone : int { Constant, Sine, Notes };
constexpr float kTraceSineHz = 1000.0f;
constexpr float kTraceSineLevel = 0.5f;

enum class TraceRect : int {
    Given,  // answers 1 with the rectangle below
    Null,  // answers 1 but gives no rectangle
    Refused,  // answers 0
};

struct TraceSetup {
    bool editorFlag = true;
    TraceRect rectMode = TraceRect::Given;
    ERect rect {0, 0, 400, 600};  // top, left, bottom, right
    bool badMagic = false;
    bool entryAnswersNull = false;
    int chunkSize = 16;  // the chunk the plug-in hands out; 0 for none
    // Asks for idle time from inside effEditIdle.
    bool idleInsideEditIdle = false;
    // Asks the host for its version, time and a window size from inside the
    // entry, before the host knows the effect.
    bool callsFromEntry = false;
    // Counts events and checks their frames without keeping them, for
    // long runs from several threads.
    bool countOnly = false;
    TraceTone tone = TraceTone::Constant;
};

struct TraceCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    void* ptr;
    float opt;
};

struct TraceEvent {
    int block;  // which effProcessEvents call brought it, from 0
    int status, data1, data2, frame;
};

struct TraceCounts {
    long blocks;  // effProcessEvents calls
    long events;
    long frameFaults;  // events whose frame did not rise within their block
    long processedFrames;  // frames of process and processReplacing calls
};

// The answers of the calls made from inside the entry.
struct TraceEntryAnswers {
    VstIntPtr version, time, sizeWindow, canDo;
};

// The key callback's record: bytes 4-7 modifiers, 8-11 key code, 12 down.
struct TraceKeyRecord {
    VstInt32 unused;
    VstInt32 modifiers;
    VstInt32 key;
    unsigned char down;
    unsigned char pad[3];
};

extern "C" {
// Applies to the next entry call and forgets everything logged so far.
using TraceSetupProc = void (*)(const TraceSetup* setup);
using TraceCallsProc = int (*)(TraceCall* out, int max);
using TraceEventsProc = int (*)(TraceEvent* out, int max);
using TraceCountsProc = TraceCounts (*)();
using TraceEntryAnswersProc = TraceEntryAnswers (*)();
// Calls the host's audioMaster as the plug-in would; nullEffect passes no
// effect record.
using TraceMasterProc = VstIntPtr (*)(
    VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt, bool nullEffect);
// Calls the key callback the host registered, with the context it gave;
// false when none is registered.
using TraceKeyProc = bool (*)(VstInt32 message, const TraceKeyRecord* record);
}
