// The editor's costs: a full repaint of the keyboard page, an idle when
// nothing changed (with the allocations it makes), and the organ's block
// rendering while an open editor idles on another thread, against the same
// without an editor.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "CFrame.h"
#include "FrameBackend.h"
#include "Q9Edit.h"
#include "Q9Editor.h"
#include "Q9ParameterTable.h"
#include "Registry.h"
#include "VstOpcodes.h"

namespace {

std::atomic<long> allocations {0};

}  // namespace

// Counts every allocation of the program, for the idle's count.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int kBlockFrames = 512;
constexpr float kRate = 48000.0f;
int parentToken = 0;

VstIntPtr benchHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::unique_ptr<Q9Edit> organWithEditor(bool open)
{
    std::filesystem::create_directories(Q9_BENCH_CONFIG_DIR);
    setenv("Q9_CONFIG_DIR", Q9_BENCH_CONFIG_DIR, 1);
    setenv("Q9_MSGBOX", "record", 1);
    OpenAppRegistryKey("Q9");
    WriteRegistryString("TonewheelDir", Q9_TONEWHEEL_SET_DIR);
    useOffscreen(true);
    auto organ = std::make_unique<Q9Edit>(benchHost);
    organ->setSampleRate(kRate);
    organ->resume();
    if (open)
        organ->dispatcher(effEditOpen, 0, 0, &parentToken, 0);
    return organ;
}

void EditorFullRepaint(benchmark::State& state)
{
    auto organ = organWithEditor(true);
    CFrame* frame = organ->getQ9Editor()->getFrame();
    for (auto _ : state)
        frame->redraw();
}
BENCHMARK(EditorFullRepaint)->Unit(benchmark::kMillisecond);

void EditorIdleNothingChanged(benchmark::State& state)
{
    auto organ = organWithEditor(true);
    organ->dispatcher(effEditIdle, 0, 0, nullptr, 0);
    const long before = allocations.load();
    for (auto _ : state)
        organ->dispatcher(effEditIdle, 0, 0, nullptr, 0);
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(EditorIdleNothingChanged)->Unit(benchmark::kMicrosecond);

// A chord of twelve notes on each manual pressed, then released, by the
// host's MIDI; each idle lights or darkens the 36 keys and redraws them.
void EditorIdleShowsAChord(benchmark::State& state)
{
    auto organ = organWithEditor(true);
    organ->dispatcher(effEditIdle, 0, 0, nullptr, 0);
    std::vector<VstMidiEvent> notes(36);
    VstEventsBlock<36> block;
    bool down = false;
    const long before = allocations.load();
    for (auto _ : state) {
        state.PauseTiming();
        down = !down;
        block.numEvents = 0;
        for (int i = 0; i < 36; ++i) {
            VstMidiEvent& e = notes[i];
            e = {};
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            e.midiData[0] = char(0x90 | (i / 12)), e.midiData[1] = char(48 + i % 12), e.midiData[2] = down ? 100 : 0;
            block.events[block.numEvents++] = reinterpret_cast<VstEvent*>(&e);
        }
        organ->processEvents(block.asVstEvents());
        state.ResumeTiming();
        organ->dispatcher(effEditIdle, 0, 0, nullptr, 0);
    }
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(EditorIdleShowsAChord)->Unit(benchmark::kMicrosecond);

// Every drawbar out and chords on all three manuals; with editor 1 the
// editor is open and idles every 10 ms on a thread of its own, moving a
// drawbar now and then as a musician would.
void OrganBlockWithEditor(benchmark::State& state)
{
    const bool withEditor = state.range(0) != 0;
    auto organ = organWithEditor(withEditor);
    for (int i = 0; i < 24; ++i)
        organ->setParameter(i, 1.0f);
    // The chords arrive as a host's MIDI in the first block.
    std::vector<VstMidiEvent> notes;
    for (int manual = 0; manual < 3; ++manual) {
        for (int note = 48; note < 60; ++note) {
            VstMidiEvent e {};
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            e.midiData[0] = char(0x90 | manual), e.midiData[1] = char(note), e.midiData[2] = 100;
            notes.push_back(e);
        }
    }
    VstEventsBlock<36> block;
    for (VstMidiEvent& e : notes)
        block.events[block.numEvents++] = reinterpret_cast<VstEvent*>(&e);
    organ->processEvents(block.asVstEvents());
    std::atomic<bool> running {true};
    std::thread gui;
    if (withEditor) {
        gui = std::thread([&] {
            int turn = 0;
            while (running.load()) {
                if (++turn % 10 == 0)
                    organ->setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, (turn / 10) % 2 ? 0.5f : 1.0f);
                organ->dispatcher(effEditIdle, 0, 0, nullptr, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    float* outputs[2] = {left.data(), right.data()};
    for (auto _ : state) {
        organ->processReplacing(nullptr, outputs, kBlockFrames);
        benchmark::DoNotOptimize(left.data());
    }
    running = false;
    if (gui.joinable())
        gui.join();
}
BENCHMARK(OrganBlockWithEditor)->ArgName("editor")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
