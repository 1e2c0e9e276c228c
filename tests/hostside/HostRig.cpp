/*
 * Opens the trace plug-in's library with dlopen, resolves its trace entry points and wraps them as
 * TraceLibrary, so a test can configure the plug-in before the host loads it and read its log
 * afterwards. A recording frame logs each editor-frame call into a FrameLog, stamped with how many
 * dispatcher calls the trace had seen by then, which lets both logs be merged into one sequence.
 * The frame factory only gets the plug-in pointer, so it reaches the log through a file-scope
 * pointer set by RecordFramesInto. TracedHost configures the trace, points the factory at its own
 * log and creates the wrapper, in that order, and on destruction unloads before clearing the log,
 * so the frame's "destroy" is still recorded.
 */
#include "HostRig.h"

#include "TVSTPlug.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Resolves one exported function; a missing symbol throws at construction rather than failing at
// the first call.
template <class Proc> Proc symbol(void* module, const char* name)
{
    void* found = dlsym(module, name);
    if (!found)
        throw std::runtime_error(std::string("the trace plug-in lacks ") + name);
    return reinterpret_cast<Proc>(found);
}

// The log the factory records into; null means the factory makes no frame.
FrameLog* frameLog = nullptr;

class RecordingFrame : public TBase, public IVSTWnd {
public:
    explicit RecordingFrame(FrameLog& log) : log_(log) { log_.add("create"); }
    ~RecordingFrame() noexcept(false) override { log_.add("destroy"); }
    void Resize(const TPoint* position, const TRect* rect) override { log_.add("resize", *position, *rect); }
    void SetTitle(const char* text) override { log_.add("title", {}, {}, text); }
    // Hands back the log's handle, which the tests recognise by value when it reappears as a
    // dispatcher argument.
    void* GetWindow() override
    {
        log_.add("window");
        return log_.window;
    }
    void FocusEditor() override { log_.add("focus"); }

private:
    FrameLog& log_;
};

}  // namespace

TraceLibrary::TraceLibrary(const std::string& path) : path_(path), module_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!module_)
        throw std::runtime_error(dlerror());
    setup_ = symbol<TraceSetupProc>(module_, "traceSetup");
    calls_ = symbol<TraceCallsProc>(module_, "traceCalls");
    events_ = symbol<TraceEventsProc>(module_, "traceEvents");
    counts_ = symbol<TraceCountsProc>(module_, "traceCounts");
    entryAnswers_ = symbol<TraceEntryAnswersProc>(module_, "traceEntryAnswers");
    master_ = symbol<TraceMasterProc>(module_, "traceMaster");
    key_ = symbol<TraceKeyProc>(module_, "traceKey");
}

TraceLibrary::~TraceLibrary()
{
    dlclose(module_);
}

std::vector<TraceCall> TraceLibrary::calls() const
{
    // The trace proc fills at most the given number of entries and returns how many it wrote; the
    // vector is cut to that count.
    std::vector<TraceCall> found(4096);
    found.resize(static_cast<std::size_t>(calls_(found.data(), static_cast<int>(found.size()))));
    return found;
}

std::vector<TraceCall> TraceLibrary::callsOf(VstInt32 opcode) const
{
    std::vector<TraceCall> found = calls();
    std::erase_if(found, [opcode](const TraceCall& call) { return call.opcode != opcode; });
    return found;
}

std::vector<TraceEvent> TraceLibrary::events() const
{
    std::vector<TraceEvent> found(8192);
    found.resize(static_cast<std::size_t>(events_(found.data(), static_cast<int>(found.size()))));
    return found;
}

bool TraceLibrary::key(VstInt32 message, VstInt32 modifiers, VstInt32 code, bool down) const
{
    // The key down state goes into the record as 1 or 0.
    const TraceKeyRecord record {0x5a5a5a5a, modifiers, code, static_cast<unsigned char>(down ? 1 : 0), {}};
    return key_(message, &record);
}

void FrameLog::add(std::string what, TPoint position, TRect rect, std::string text)
{
    // Without a trace library every entry is stamped 0.
    calls.push_back(
        {std::move(what), trace ? static_cast<int>(trace->calls().size()) : 0, position, rect, std::move(text)});
}

IVSTWnd* RecordingFrameFactory(IVSTPlug*)
{
    // A null return makes the wrapper go on without an editor frame.
    if (!frameLog || frameLog->refuse)
        return nullptr;
    return new RecordingFrame(*frameLog);
}

void RecordFramesInto(FrameLog* log)
{
    frameLog = log;
}

TracedHost::TracedHost(const TraceSetup& setup, bool withOwner)
{
    // The setup must reach the plug-in before Create loads it, and the factory must already see
    // this host's log, since Create builds the frame.
    trace.setup(setup);
    frames.trace = &trace;
    RecordFramesInto(&frames);
    plug = TVSTPlug::Create(withOwner ? &owner : nullptr, trace.path(), RecordingFrameFactory);
}

TracedHost::~TracedHost()
{
    unload();
    RecordFramesInto(nullptr);
}

void TracedHost::unload()
{
    // Nulling the pointer makes a second call, such as the destructor's after an explicit unload,
    // do nothing.
    if (plug)
        plug->Destroy();
    plug = nullptr;
}
