// The tone engine's worst case: every drawbar out, every key of both manuals
// and the pedal held, percussion and key click on; with the rotary speaker
// out of the path (rotary 0) and in it (rotary 1). Each iteration is one
// host block of 512 frames, or of 224 as the standalone host's ports render
// them; realtime_factor is seconds of audio rendered per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "Q9AudioData.h"
#include "SineTonewheelSet.h"

namespace {

void EngineWorstCase(benchmark::State& state)
{
    const float rate = float(state.range(0));
    const int blockFrames = int(state.range(2));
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
    engine.transients.percussionOn = 1;
    engine.transients.percussionLevel = 1.0f;
    engine.transients.percRate = 0.001f;
    engine.rotor.on = state.range(1);
    engine.rotor.horn.gain[0] = engine.rotor.horn.gain[2] = engine.rotor.drum.gain[0] = engine.rotor.drum.gain[2] =
        0.5f;
    for (int manual = 0; manual < Q9AudioData::kManuals; ++manual)
        for (int note = 0; note < 128; ++note)
            engine.setKeyVelocity(manual, note, 100);
    std::vector<float> left(blockFrames), right(blockFrames);
    for (auto _ : state) {
        engine.transients.clickRemaining = blockFrames;  // a click that never ends
        engine.transients.clickDryGain = 1.0f;
        engine.beginBlock();
        engine.render(left.data(), right.data(), blockFrames);
        engine.endBlock();
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) * blockFrames / rate, benchmark::Counter::kIsRate);
    state.counters["active_wheels"] = engine.tone.activeLast + 1;
}

BENCHMARK(EngineWorstCase)
    ->ArgNames({"rate", "rotary", "frames"})
    ->ArgsProduct({{48000, 96000}, {0, 1}, {512, 224}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
