// The port's own share of a block: clearing, the per-frame song clock with
// its event-frame call, and handing every frame to the device, around a
// plug-in that does nothing. Against the same block without a song playing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "PortDoubles.h"
#include "Registry.h"
#include "TNoAudio.h"

namespace {

constexpr int kBlockFrames = 256;

class BenchPort : public TNoAudio {
public:
    using TNoAudio::TNoAudio;
    void Render() { ProcessBlock(kBlockFrames); }

protected:
    void WriteOutputFrame(TFrameState& state) override { benchmark::DoNotOptimize(*state.pairs[0].left); }
};

struct QuietPlugIn : IAudioPlugIn {
    void SetEventFrame(int frame) override { benchmark::DoNotOptimize(frame); }
    void FlushEvents() override { }
    void Process(float**, float** outputs, int) override { benchmark::DoNotOptimize(outputs[0][0]); }
    void EndBlock() override { }
    void SetSampleRate(float) override { }
    void Suspend() override { }
    void Resume() override { }
};

void PortBlock(benchmark::State& state)
{
    std::filesystem::create_directories(Q9_BENCH_CONFIG_DIR);
    setenv("Q9_CONFIG_DIR", Q9_BENCH_CONFIG_DIR, 1);
    OpenAppRegistryKey("Q9");
    TCallTrace trace;
    TTestEnsemble ensemble(&trace);
    QuietPlugIn plugIn;
    TDuePlayer player;
    player.next = 1e30f;
    ensemble.plugIn = &plugIn;
    ensemble.player = &player;
    ensemble.playing = int(state.range(0));
    auto port = std::make_unique<BenchPort>(&ensemble);
    port->Start();
    for (auto _ : state)
        port->Render();
    port->Stop();
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
}
BENCHMARK(PortBlock)->Arg(0)->Arg(1)->ArgName("song");

}  // namespace
