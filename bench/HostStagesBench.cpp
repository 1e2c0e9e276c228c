#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "HostStages.h"
#include "Q9AudioData.h"

// The host-rate stages alone, one short buffer at a time as the render loop
// runs them (AVX2 and FMA build): the output stage with 15 dB of drive, as
// the full chain's benchmarks play it, and the rotary speaker turning fast
// with every pick-up open, on a chord of three partials. What each costs per
// host frame shows where the full chain's time goes. The rotor positions
// start over at every buffer, so that they stay within their curve's range
// however long the benchmark runs.

namespace {

constexpr int kFrames = 128;

struct StageRig {
    std::unique_ptr<Q9AudioData> e = std::make_unique<Q9AudioData>(nullptr);
    float cores[kFrames + 1] = {}, left[kFrames], right[kFrames];

    explicit StageRig(float rate)
    {
        e->setHostRate(rate);
        e->resetForSuspend();
        // The chord's core samples, as the output stage interpolates them.
        for (int i = 0; i < kFrames; ++i) {
            const float t = float(i) / (rate * e->upsampleInverse);
            cores[i + 1] = 1.68f *
                (std::sin(6.283f * 262.0f * t) + std::sin(6.283f * 330.0f * t) + std::sin(6.283f * 1568.0f * t));
        }
        e->rotor.horn.gain = RotarySpeaker::Quad {0.6f, 0.25f, 0.6f, 0.25f};
        e->rotor.drum.gain = RotarySpeaker::Quad {0.3f, 0.12f, 0.3f, 0.12f};
        e->rotor.horn.depth = e->rotor.drum.depth = RotarySpeaker::Quad {0.3f, -0.1f, 0.3f, -0.1f};
        // As fast as the positions move with the rotors turning fast: by
        // up to 0.4 of the curve's range over a glide.
        const float perHostSample = e->scanner.step * e->upsampleInverse;
        e->rotor.horn.positionStep = RotarySpeaker::Quad {0.39f, 0.39f, -0.35f, -0.35f} * perHostSample;
        e->rotor.drum.positionStep = RotarySpeaker::Quad {0.33f, 0.33f, -0.3f, -0.3f} * perHostSample;
        e->output.bodyGainNow = 1.0f;
        e->drive.norm = 0.5f;
        e->output.volumeNow = 0.5f;
    }
};

[[gnu::target("avx2,fma")]] void stagesBuffer(StageRig& r)
{
    r.e->rotor.carry.hornPosition = RotarySpeaker::Quad {-0.45f, -0.45f, 0.4f, 0.4f};
    r.e->rotor.carry.drumPosition = RotarySpeaker::Quad {-0.25f, -0.25f, 0.2f, 0.2f};
    float w[kFrames];
    q9host::outputAndSpeaker(*r.e, r.cores, 0, w, r.left, r.right, kFrames);
}

// The rotary speaker in the path (1) or out of it (0).
void BM_HostStages(benchmark::State& state)
{
    StageRig r(float(state.range(0)));
    r.e->rotor.on = int32_t(state.range(1));
    for (auto _ : state) {
        stagesBuffer(r);
        benchmark::DoNotOptimize(r.left[kFrames - 1]);
        benchmark::DoNotOptimize(r.right[kFrames - 1]);
    }
    state.counters["ns_per_frame"] = benchmark::Counter(
        double(state.iterations()) * kFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_HostStages)->ArgNames({"rate", "rotary"})->ArgsProduct({{48000, 96000}, {0, 1}});
