// The host's own cost per 224-frame block: the queued events, the swap, the
// plug-in's effProcessEvents and the accumulating process of a plug-in that
// does nothing, so that only the host's part is measured. Compare with
// EngineWorstCase at frames 224 for the organ's cost of the same block.
#include "TVSTPlug.h"
#include "TraceProtocol.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kBlock = 224;

// The trace plug-in counting events without keeping them.
class NullPlugIn {
public:
    NullPlugIn() : module_(dlopen(Q9_TRACE_PLUGIN, RTLD_NOW | RTLD_LOCAL))
    {
        TraceSetup setup;
        setup.countOnly = true;
        setup.editorFlag = false;
        reinterpret_cast<TraceSetupProc>(dlsym(module_, "traceSetup"))(&setup);
        plug_ = TVSTPlug::Create(nullptr, Q9_TRACE_PLUGIN, nullptr);
        plug_->Resume();
    }
    ~NullPlugIn()
    {
        plug_->Destroy();
        dlclose(module_);
    }
    IVSTPlug& operator*() { return *plug_; }

    void block()
    {
        plug_->FlushEvents();
        plug_->Process(outputs_, outputs_, kBlock);
        plug_->EndBlock();
    }

private:
    void* module_;
    IVSTPlug* plug_;
    std::vector<float> left_ = std::vector<float>(kBlock), right_ = std::vector<float>(kBlock);
    float* outputs_[2] = {left_.data(), right_.data()};
};

void HostBlock(benchmark::State& state)
{
    NullPlugIn plug;
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < events; ++i)
            (*plug).QueueMidiEvent(1, i % 3, i & 0x7F, 100);
        plug.block();
    }
}
BENCHMARK(HostBlock)->Arg(0)->Arg(16)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same while the MIDI and GUI threads keep adding: the block waits for
// the lock whenever a producer holds it.
void HostBlockThreeThreads(benchmark::State& state)
{
    NullPlugIn plug;
    const int events = static_cast<int>(state.range(0));
    std::atomic<bool> running {true};
    auto producer = [&](int manual) {
        while (running.load(std::memory_order_relaxed)) {
            (*plug).QueueMidiEvent(1, manual, 60, 100);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    };
    std::thread midi(producer, 0), gui(producer, 1);
    for (auto _ : state) {
        for (int i = 0; i < events / 3; ++i)
            (*plug).QueueMidiEvent(1, 2, i & 0x7F, 100);
        plug.block();
    }
    running = false;
    midi.join();
    gui.join();
}
BENCHMARK(HostBlockThreeThreads)->Arg(16)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A block while a MIDI file plays: the frame set for every frame.
void HostBlockWhileASongPlays(benchmark::State& state)
{
    NullPlugIn plug;
    for (auto _ : state) {
        for (int frame = 0; frame < kBlock; ++frame)
            (*plug).SetEventFrame(frame);
        plug.block();
    }
}
BENCHMARK(HostBlockWhileASongPlays)->Unit(benchmark::kMicrosecond);

}  // namespace
