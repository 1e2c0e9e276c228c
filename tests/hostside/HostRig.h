// The wrapper's surroundings in the tests: the trace plug-in as the test
// sees it, and recording doubles of the editor frame, the document (MIDI
// driver and clock) and the application's key entry.
#pragma once

#include "AppEntries.h"
#include "IVSTPlug.h"
#include "IVSTPlugOwner.h"
#include "IVSTWnd.h"
#include "TraceProtocol.h"

#include <string>
#include <vector>

// The trace plug-in's library, opened by the test itself so that the copy
// the host loads is the one the test configures and reads.
class TraceLibrary {
public:
    explicit TraceLibrary(const std::string& path = Q9_TRACE_PLUGIN);
    ~TraceLibrary();
    TraceLibrary(const TraceLibrary&) = delete;
    TraceLibrary& operator=(const TraceLibrary&) = delete;

    const std::string& path() const { return path_; }
    void setup(const TraceSetup& setup) { setup_(&setup); }
    std::vector<TraceCall> calls() const;
    std::vector<TraceCall> callsOf(VstInt32 opcode) const;
    std::vector<TraceEvent> events() const;
    TraceCounts counts() const { return counts_(); }
    TraceEntryAnswers entryAnswers() const { return entryAnswers_(); }
    VstIntPtr master(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f,
        bool nullEffect = false) const
    {
        return master_(opcode, index, value, ptr, opt, nullEffect);
    }
    bool key(VstInt32 message, VstInt32 modifiers, VstInt32 key, bool down) const;

private:
    std::string path_;
    void* module_;
    TraceSetupProc setup_;
    TraceCallsProc calls_;
    TraceEventsProc events_;
    TraceCountsProc counts_;
    TraceEntryAnswersProc entryAnswers_;
    TraceMasterProc master_;
    TraceKeyProc key_;
};

// One thing that happened to the frame, with the number of dispatcher calls
// the plug-in had seen by then, so the two logs can be read as one.
struct FrameCall {
    std::string what;  // "create", "resize", "title", "window", "focus", "destroy"
    int callsBefore;
    TPoint position;
    TRect rect;
    std::string text;
};

struct FrameLog {
    const TraceLibrary* trace = nullptr;
    std::vector<FrameCall> calls;
    void* window = reinterpret_cast<void*>(0x4a11);
    bool refuse = false;  // the factory yields no frame
    void add(std::string what, TPoint position = {}, TRect rect = {}, std::string text = {});
};

// The frame factory for TVSTPlug::Create; it records into the log set here.
IVSTWnd* RecordingFrameFactory(IVSTPlug* plug);
void RecordFramesInto(FrameLog* log);

// The document as the wrapper sees it.
class RecordingOwner : public IVSTPlugOwner, public IMidiSend, public ITimeInfoSource {
public:
    bool hasDriver = true;
    bool hasClock = true;
    int upperChannel = 0;
    std::vector<std::uint32_t> sent;  // messages, all to port 0
    std::vector<int> ports;
    VstTimeInfo timeInfo {};

    IMidiSend* GetMidiDriver() override { return hasDriver ? this : nullptr; }
    ITimeInfoSource* GetMidiClock() override { return hasClock ? this : nullptr; }
    int GetUpperChannel() override { return upperChannel; }
    void Send(int port, std::uint32_t message) override
    {
        ports.push_back(port);
        sent.push_back(message);
    }
    VstTimeInfo* GetTimeInfo() override { return &timeInfo; }
};

// The application's key entry, set for the test's lifetime.
class RecordingKeys : public IKeyReceiver {
public:
    struct Key {
        int modifiers, scanCode;
        bool down;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;

    RecordingKeys() { SetKeyReceiver(this); }
    ~RecordingKeys() override { SetKeyReceiver(nullptr); }
    void OnKey(int modifiers, int scanCode, bool down) override { keys.push_back({modifiers, scanCode, down}); }
};

// The wrapper over the trace plug-in with a recording frame.
struct TracedHost {
    TraceLibrary trace;
    FrameLog frames;
    RecordingOwner owner;
    IVSTPlug* plug = nullptr;

    explicit TracedHost(const TraceSetup& setup = {}, bool withOwner = true);
    ~TracedHost();
    // Unloads the plug-in now.
    void unload();
};
