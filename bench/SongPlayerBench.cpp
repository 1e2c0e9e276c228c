// The demo-song player's share of an audio block: our song looping, a
// 256-frame block at 48 kHz with the clock compared every frame and the
// player ticked when due.
#include <benchmark/benchmark.h>

#include "SongPort.h"

namespace {

constexpr int kBlockFrames = 256;
constexpr double kRate = 48000.0;

void SongPlayerBlock(benchmark::State& state)
{
    SongPort port(kRate);
    port.player().SetLoop(1);
    if (!port.load(Q9_DEMO_SONG_FILE)) {
        state.SkipWithError("the demo song did not load");
        return;
    }
    port.play();
    for (auto _ : state) {
        port.block(kBlockFrames);
        port.events.clear();
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * kBlockFrames / kRate, benchmark::Counter::kIsRate);
}

BENCHMARK(SongPlayerBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
