// A plug-in that does what the test asks and remembers what the host did:
// every dispatcher call, every event, the chunk it was given.
#include "TraceProtocol.h"
#include "VstOpcodes.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define TRACE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kMaxCalls = 4096;
constexpr int kMaxEvents = 8192;

using KeyCallbackProc = void (*)(VstIntPtr context, VstInt32 message, const void* record);

struct State {
    TraceSetup setup;
    AEffect effect;
    audioMasterCallback master;
    TraceCall calls[kMaxCalls];
    int callCount;
    TraceEvent events[kMaxEvents];
    int eventCount;
    TraceCounts counts;
    TraceEntryAnswers entryAnswers;
    KeyCallbackProc keyCallback;
    VstIntPtr keyContext;
    char chunk[256];
    bool inEditIdle;
    float sampleRate;
    double phase;
    int heldNote = -1;  // while no note is held
    // By note: when it was struck, in note-ons, 0 while it is not held.
    unsigned long struck[128];
    unsigned long strikes;
};

State state {};

// A program that loads this library itself (the standalone host, run by a
// test) is driven through the environment: Q9_TRACE_SETUP names behaviours
// ("null-entry", "no-rect", "sine", "notes", "idle", "crash-entry": the
// process is killed in the entry, "rect=WxH": the editor's size),
// Q9_TRACE_LOG a file
// that gets one line "opcode index value opt" per dispatcher call, written at
// once, and "process" once the first block of audio was asked for. effEditIdle
// comes 20 times a second and is logged only with "idle". Nothing is written
// on the audio thread: a write can wait on the file system, longer than a
// period on a busy machine, and the host would count the cycle as its own
// late one. effProcessEvents, which comes with every block, is not logged,
// and "process" is written at the next call from another thread.
std::FILE* programLog = nullptr;
bool logIdle = false;
std::atomic<bool> processed {false};
bool processLogged = false;

void ReadEnvironment()
{
    if (const char* words = std::getenv("Q9_TRACE_SETUP")) {
        if (std::strstr(words, "null-entry"))
            state.setup.entryAnswersNull = true;
        if (std::strstr(words, "no-rect"))
            state.setup.rectMode = TraceRect::Refused;
        if (std::strstr(words, "sine"))
            state.setup.tone = TraceTone::Sine;
        if (std::strstr(words, "notes"))
            state.setup.tone = TraceTone::Notes;
        logIdle = std::strstr(words, "idle") != nullptr;
        if (std::strstr(words, "crash-entry"))
            raise(SIGKILL);
        int width = 0, height = 0;
        if (const char* rect = std::strstr(words, "rect=");
            rect && std::sscanf(rect, "rect=%dx%d", &width, &height) == 2)
            state.setup.rect = {0, 0, static_cast<VstInt16>(height), static_cast<VstInt16>(width)};
    }
    if (const char* path = std::getenv("Q9_TRACE_LOG"); path && !programLog)
        programLog = std::fopen(path, "a");
}

// The tone is the last note struck of those still held.
void held(int note, bool on)
{
    state.struck[note] = on ? ++state.strikes : 0;
    state.heldNote = -1;
    for (int n = 0; n < 128; ++n)
        if (state.struck[n] && (state.heldNote < 0 || state.struck[n] > state.struck[state.heldNote]))
            state.heldNote = n;
}

void receive(const VstEvents* block)
{
    const int blockIndex = static_cast<int>(state.counts.blocks++);
    int lastFrame = -1;
    for (int i = 0; i < block->numEvents; ++i) {
        const auto* e = reinterpret_cast<const VstMidiEvent*>(block->events[i]);
        if (e->deltaFrames <= lastFrame)
            ++state.counts.frameFaults;
        lastFrame = e->deltaFrames;
        const int kind = e->midiData[0] & 0xF0;
        if (kind == 0x90 || kind == 0x80)
            held(e->midiData[1] & 0x7F, kind == 0x90 && e->midiData[2] != 0);
        ++state.counts.events;
        if (!state.setup.countOnly && state.eventCount < kMaxEvents)
            state.events[state.eventCount++] = {
                blockIndex, static_cast<unsigned char>(e->midiData[0]), e->midiData[1], e->midiData[2], e->deltaFrames};
    }
}

VstIntPtr dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (!(state.setup.countOnly && opcode == effProcessEvents) && state.callCount < kMaxCalls)
        state.calls[state.callCount++] = {opcode, index, value, ptr, opt};
    if (programLog && opcode != effProcessEvents) {
        if (!processLogged && processed.load()) {
            std::fputs("process\n", programLog);
            processLogged = true;
        }
        if (opcode != effEditIdle || logIdle)
            std::fprintf(programLog, "%d %d %ld %g\n", opcode, index, static_cast<long>(value), opt);
        std::fflush(programLog);
    }
    switch (opcode) {
    case effVendorSpecific:
        if (index == 0xFFFF) {
            state.keyCallback = reinterpret_cast<KeyCallbackProc>(ptr);
            state.keyContext = value;
        }
        return 1;
    case effEditGetRect:
        if (state.setup.rectMode == TraceRect::Refused)
            return 0;
        *static_cast<ERect**>(ptr) = state.setup.rectMode == TraceRect::Given ? &state.setup.rect : nullptr;
        return 1;
    case effEditOpen:
        return 1;
    case effSetSampleRate:
        state.sampleRate = opt;
        return 0;
    case effEditIdle:
        if (state.setup.idleInsideEditIdle && !state.inEditIdle) {
            state.inEditIdle = true;
            state.master(effect, audioMasterIdle, 0, 0, nullptr, 0.0f);
            state.inEditIdle = false;
        }
        return 0;
    case effGetChunk:
        *static_cast<void**>(ptr) = state.setup.chunkSize ? state.chunk : nullptr;
        return state.setup.chunkSize;
    case effSetChunk:
        return 1;
    case effProcessEvents:
        if (ptr)
            receive(static_cast<const VstEvents*>(ptr));
        return 1;
    case effGetProductString:
        std::strcpy(static_cast<char*>(ptr), "Q9 Trace");
        return 1;
    case effKeysRequired:
        return 1;
    case effGetOutputProperties:
        return index < state.effect.numOutputs ? 1 : 0;
    default:
        return 0;
    }
}

float toneFrequency()
{
    if (state.setup.tone == TraceTone::Sine)
        return kTraceSineHz;
    return state.heldNote < 0 ? 0.0f : 440.0f * std::exp2((state.heldNote - 69) / 12.0f);
}

// Both outputs carry the same tone, so that a host's routing can be measured.
void render(float** outputs, VstInt32 frames, bool replacing)
{
    if (frames > 0)
        processed.store(true);
    state.counts.processedFrames += frames;
    const float hz = toneFrequency();
    const double step = 2.0 * M_PI * hz / (state.sampleRate > 0.0f ? state.sampleRate : 44100.0f);
    for (VstInt32 f = 0; f < frames; ++f) {
        float value = kTraceOutputLevel;
        if (state.setup.tone != TraceTone::Constant) {
            value = hz > 0.0f ? kTraceSineLevel * float(std::sin(state.phase)) : 0.0f;
            state.phase = hz > 0.0f ? std::fmod(state.phase + step, 2.0 * M_PI) : 0.0;
        }
        for (int channel = 0; channel < 2; ++channel)
            outputs[channel][f] = (replacing ? 0.0f : outputs[channel][f]) + value;
    }
}

void process(AEffect*, float**, float** outputs, VstInt32 frames)
{
    render(outputs, frames, false);
}

void processReplacing(AEffect*, float**, float** outputs, VstInt32 frames)
{
    render(outputs, frames, true);
}

float parameters[4];

void setParameter(AEffect*, VstInt32 index, float value)
{
    if (index >= 0 && index < 4)
        parameters[index] = value;
}

float getParameter(AEffect*, VstInt32 index)
{
    return index >= 0 && index < 4 ? parameters[index] : 0.0f;
}

}  // namespace

// C++ wants a function called main to answer int; the entry's symbol is
// main all the same.
TRACE_EXPORT AEffect* traceEntry(audioMasterCallback master) __asm__("main");

AEffect* traceEntry(audioMasterCallback master)
{
    ReadEnvironment();
    state.master = master;
    AEffect& e = state.effect;
    e = AEffect {};
    e.magic = state.setup.badMagic ? vstFourCharacters("VstX") : kEffectMagic;
    e.dispatcher = dispatcher;
    e.process = process;
    e.processReplacing = processReplacing;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.numParams = 4;
    e.numOutputs = 2;
    e.flags = effFlagsIsSynth | effFlagsCanReplacing | (state.setup.editorFlag ? effFlagsHasEditor : 0);
    e.uniqueID = vstFourCharacters("Q9Tr");
    if (state.setup.callsFromEntry) {
        // The user field holds something the host never wrote.
        e.user = &state;
        state.entryAnswers = {master(&e, audioMasterVersion, 0, 0, nullptr, 0.0f),
            master(&e, audioMasterGetTime, 0, 0, nullptr, 0.0f),
            master(&e, audioMasterSizeWindow, 500, 300, nullptr, 0.0f),
            master(&e, audioMasterCanDo, 0, 0, const_cast<char*>("sizeWindow"), 0.0f)};
        e.user = nullptr;
    }
    return state.setup.entryAnswersNull ? nullptr : &e;
}

TRACE_EXPORT void traceSetup(const TraceSetup* setup)
{
    state = State {};
    state.setup = *setup;
    for (int i = 0; i < setup->chunkSize && i < static_cast<int>(sizeof state.chunk); ++i)
        state.chunk[i] = static_cast<char>(i * 7 + 1);
}

TRACE_EXPORT int traceCalls(TraceCall* out, int max)
{
    const int n = state.callCount < max ? state.callCount : max;
    std::memcpy(out, state.calls, sizeof(TraceCall) * static_cast<unsigned>(n));
    return n;
}

TRACE_EXPORT int traceEvents(TraceEvent* out, int max)
{
    const int n = state.eventCount < max ? state.eventCount : max;
    std::memcpy(out, state.events, sizeof(TraceEvent) * static_cast<unsigned>(n));
    return n;
}

TRACE_EXPORT TraceCounts traceCounts()
{
    return state.counts;
}

TRACE_EXPORT TraceEntryAnswers traceEntryAnswers()
{
    return state.entryAnswers;
}

TRACE_EXPORT VstIntPtr traceMaster(
    VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt, bool nullEffect)
{
    return state.master(nullEffect ? nullptr : &state.effect, opcode, index, value, ptr, opt);
}

TRACE_EXPORT bool traceKey(VstInt32 message, const TraceKeyRecord* record)
{
    if (!state.keyCallback)
        return false;
    state.keyCallback(state.keyContext, message, record);
    return true;
}
