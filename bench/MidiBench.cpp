// The cost of MIDI inside a block: a 512-frame block at 48 kHz whose events
// come at their own frames (notes on all three manuals, drawbar controllers
// and hold pedals), each frame ending in a rebuild of the wheel mix, against
// the same block without events, and against the keys those events leave
// down playing on without events.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Q9Edit.h"
#include "Registry.h"
#include "VstOpcodes.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr float kRate = 48000.0f;
constexpr int kMostEvents = 128;

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::unique_ptr<Q9Edit> startedOrgan()
{
    std::filesystem::create_directories(Q9_BENCH_CONFIG_DIR);
    setenv("Q9_CONFIG_DIR", Q9_BENCH_CONFIG_DIR, 1);
    setenv("Q9_MSGBOX", "record", 1);
    OpenAppRegistryKey("Q9");
    WriteRegistryString("TonewheelDir", Q9_TONEWHEEL_SET_DIR);
    auto organ = std::make_unique<Q9Edit>(quietHost);
    organ->setSampleRate(kRate);
    for (int i = 0; i < 24; ++i)
        organ->setParameter(i, 1.0f);
    organ->resume();
    return organ;
}

// A block's events, spread evenly over its frames.
struct EventBlock {
    explicit EventBlock(int eventCount) : events(std::size_t(eventCount), VstMidiEvent {})
    {
        for (int i = 0; i < eventCount; ++i) {
            VstMidiEvent& e = events[std::size_t(i)];
            e.type = kVstMidiType;
            e.byteSize = 24;
            e.deltaFrames = i * kBlockFrames / eventCount;
            const int channel = i % 3;
            switch (i % 4) {
            case 0:
                e.midiData[0] = char(0x90 | channel), e.midiData[1] = char(36 + i % 60), e.midiData[2] = 100;
                break;
            case 1:
                e.midiData[0] = char(0x80 | channel), e.midiData[1] = char(36 + (i + 30) % 60);
                break;
            case 2:
                e.midiData[0] = char(0xB0 | channel), e.midiData[1] = char(20 + i % 9), e.midiData[2] = char(i);
                break;
            default:
                e.midiData[0] = char(0xB0 | channel), e.midiData[1] = 64, e.midiData[2] = char(i % 2 * 127);
                break;
            }
        }
        block->numEvents = eventCount;
        for (int i = 0; i < eventCount; ++i)
            block->events[i] = reinterpret_cast<VstEvent*>(&events[std::size_t(i)]);
    }

    std::vector<VstMidiEvent> events;
    std::unique_ptr<VstEventsBlock<kMostEvents>> block = std::make_unique<VstEventsBlock<kMostEvents>>();
};

void renderBlocks(benchmark::State& state, Q9Edit& organ, const EventBlock* events)
{
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    float* outputs[] = {left.data(), right.data()};
    for (auto _ : state) {
        if (events)
            organ.processEvents(events->block->asVstEvents());
        organ.processReplacing(nullptr, outputs, kBlockFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * kBlockFrames / kRate, benchmark::Counter::kIsRate);
}

void MidiInABlock(benchmark::State& state)
{
    const int eventCount = int(state.range(0));
    std::unique_ptr<Q9Edit> organ = startedOrgan();
    const EventBlock events(eventCount);
    renderBlocks(state, *organ, eventCount > 0 ? &events : nullptr);
}

// After a second of the 128-event blocks the keys they leave down play on
// without events: what the events themselves cost is the difference.
void MidiHeldWithoutEvents(benchmark::State& state)
{
    std::unique_ptr<Q9Edit> organ = startedOrgan();
    const EventBlock events(kMostEvents);
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    float* outputs[] = {left.data(), right.data()};
    for (int i = 0; i < int(kRate) / kBlockFrames; ++i) {
        organ->processEvents(events.block->asVstEvents());
        organ->processReplacing(nullptr, outputs, kBlockFrames);
    }
    renderBlocks(state, *organ, nullptr);
}

BENCHMARK(MidiInABlock)->Arg(0)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(MidiHeldWithoutEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
