#include <benchmark/benchmark.h>

#include <memory>

#include "Q9AudioData.h"
#include "SineTonewheelSet.h"

// The engine's worst case with every effect stage on: all drawbars out,
// every key of both manuals and the pedal held, percussion and key click,
// chorus at full depth, overdrive and the rotary speaker turning fast. Run
// with the process's default floating-point mode (flush-to-zero off), so the
// silent tail measures the stages' own guards against denormal numbers.

namespace {

constexpr int kBlock = 512;

std::unique_ptr<Q9AudioData> fullOrgan(float rate)
{
    auto e = std::make_unique<Q9AudioData>(nullptr);
    e->installTonewheelSet(makeSineTonewheelSet());
    e->setHostRate(rate);
    e->resetForSuspend();
    for (float& g : e->upperDrawbarGain)
        g = 1.0f;
    for (float& g : e->lowerDrawbarGain)
        g = 1.0f;
    for (float& g : e->pedalDrawbarGain)
        g = 1.0f;
    for (int manual = 0; manual < Q9AudioData::kManuals; ++manual)
        for (int note = 0; note < 128; ++note)
            e->setKeyVelocity(manual, note, 100);
    e->transients.percussionOn = 1;
    e->transients.percussionLevel = 5.0f;
    e->transients.percRate = 0.001f;
    e->transients.clickRemaining = 1 << 30;
    e->transients.clickDryGain = 0.5f;
    e->upperVibrato = e->lowerVibrato = 1.0f;
    e->scanner.depth = 3.0f;
    e->scanner.buildTaps(e->tonewheelSet(), e->coreSamplesPerMs);
    e->scanner.wetGain = 0.5f;
    e->scanner.dryGain = 0.5f * 1.2589f;
    e->drive.on = 1;
    e->drive.gain = 5.6f;
    e->output.gainNow = 5.6f * 0.01f;
    e->rotor.on = 1;
    e->rotor.horn.speed = e->rotor.horn.targetSpeed = 6.8f;
    e->rotor.drum.speed = e->rotor.drum.targetSpeed = 5.9f;
    e->startMixRamps();
    return e;
}

void renderSeconds(Q9AudioData& e, float rate, double seconds, float* left, float* right)
{
    for (double done = 0.0; done < seconds; done += kBlock / double(rate)) {
        e.beginBlock();
        e.render(left, right, kBlock);
        e.endBlock();
    }
}

void renderBlocks(benchmark::State& state, Q9AudioData& e, float rate, float* left, float* right)
{
    for (auto _ : state) {
        e.beginBlock();
        e.render(left, right, kBlock);
        e.endBlock();
        benchmark::DoNotOptimize(left[kBlock - 1]);
    }
    const double audioSeconds = double(state.iterations()) * kBlock / rate;
    // Seconds of audio per second of CPU.
    state.counters["realtime_factor"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

void BM_AllEffectsPlaying(benchmark::State& state)
{
    const float rate = float(state.range(0));
    auto e = fullOrgan(rate);
    float left[kBlock], right[kBlock];
    renderSeconds(*e, rate, 0.5, left, right);
    renderBlocks(state, *e, rate, left, right);
}

// The same chain with the rotary speaker out of the path: what the rotary
// speaker costs is the difference to BM_AllEffectsPlaying.
void BM_AllEffectsRotaryOut(benchmark::State& state)
{
    const float rate = float(state.range(0));
    auto e = fullOrgan(rate);
    e->rotor.on = 0;
    float left[kBlock], right[kBlock];
    renderSeconds(*e, rate, 0.5, left, right);
    renderBlocks(state, *e, rate, left, right);
}

// After every key is released the stages run on in silence for as long as
// the benchmark lasts (minutes of audio): it must cost no more than playing.
void BM_AllEffectsSilentTail(benchmark::State& state)
{
    const float rate = float(state.range(0));
    auto e = fullOrgan(rate);
    float left[kBlock], right[kBlock];
    renderSeconds(*e, rate, 0.5, left, right);
    e->allNotesOff();
    e->transients.clickRemaining = 0;
    renderSeconds(*e, rate, 10.0, left, right);
    renderBlocks(state, *e, rate, left, right);
}

}  // namespace

BENCHMARK(BM_AllEffectsPlaying)->Arg(48000)->Arg(96000);
BENCHMARK(BM_AllEffectsRotaryOut)->Arg(48000)->Arg(96000);
BENCHMARK(BM_AllEffectsSilentTail)->Arg(48000)->Arg(96000);
