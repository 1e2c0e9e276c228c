// The tone engine's worst case: every drawbar out, every key of both manuals
// and the pedal held, percussion and key click on; with the rotary speaker
// out of the path (rotary 0) and in it (rotary 1). Each iteration is one
// host block of 512 frames; realtime_factor is seconds of audio rendered per
// second.
#include <benchmark/benchmark.h>

#include <vector>

#include "Q9AudioData.h"
#include "SineTonewheelSet.h"

namespace {

constexpr int kBlockFrames = 512;

void EngineWorstCase(benchmark::State& state)
{
    const float rate = float(state.range(0));
    Q9AudioData engine(nullptr);
    engine.installTonewheelSet(makeSineTonewheelSet());
    engine.setHostRate(rate);
    engine.resetForSuspend();
    for (float& g : engine.upperDrawbarGain)
        g = 1.0f;
    for (float& g : engine.lowerDrawbarGain)
        g = 1.0f;
    for (float& g : engine.pedalDrawbarGain)
        g = 1.0f;
    engine.percussionOn = 1;
    engine.percussionLevel = 1.0f;
    engine.percRate = 0.001f;
    engine.rotorOn = state.range(1);
    engine.tap1Gain = engine.tap3Gain = engine.tap5Gain = engine.tap7Gain = 0.5f;
    for (int manual = 0; manual < Q9AudioData::kManuals; ++manual)
        for (int note = 0; note < 128; ++note)
            engine.setKeyVelocity(manual, note, 100);
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    for (auto _ : state) {
        engine.clickRemaining = kBlockFrames;  // a click that never ends
        engine.clickDryGain = 1.0f;
        engine.beginBlock();
        engine.render(left.data(), right.data(), kBlockFrames);
        engine.endBlock();
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * kBlockFrames / rate, benchmark::Counter::kIsRate);
    state.counters["active_wheels"] = engine.activeLast + 1;
}

BENCHMARK(EngineWorstCase)
    ->ArgNames({"rate", "rotary"})
    ->ArgsProduct({{48000, 96000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
