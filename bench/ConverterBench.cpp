/*
 * Benchmarks the sample converters at six rate factors given in percent. Each run selects the
 * converter for its factor. Each iteration then pushes factor x 224 engine frames either through
 * Write into a 16-bit device buffer or through Read from a refilled ring. Each run reports frames
 * per second and the multiple of real time.
 */
#include "SampleConverters.h"

#include <benchmark/benchmark.h>

#include <vector>

// Each converter, factor and direction in engine frames per second; real
// time at a factor is 44100 x factor engine frames per second.

namespace {

struct Bench {
    explicit Bench(const benchmark::State& state)
        : factor(float(state.range(0)) / 100.0f), engineFrames(int(factor * 224.0f))
    {
        convert.Select(factor);
    }
    void Report(benchmark::State& state) const
    {
        const double frames = double(state.iterations()) * engineFrames;
        state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        // Frames divided by 44100 x factor, per second of run time: 1.0 means the converter just
        // keeps up with real time.
        state.counters["x realtime"] = benchmark::Counter(frames / (44100.0 * factor), benchmark::Counter::kIsRate);
    }

    float factor;
    int engineFrames;
    TPeak in[2];
    TPeak out[2];
    TSampleConverters convert {in, out};
    TFrameState frame;
};

void WriteFrames(benchmark::State& state)
{
    Bench b(state);
    std::vector<float> left(std::size_t(b.engineFrames), 0.3f);
    std::vector<float> right(std::size_t(b.engineFrames), -0.3f);
    std::vector<std::int16_t> device(224 * 2 * 4);
    TFramePair& pair = b.frame.pairs[0];
    pair.values[0] = 1.0f;
    for (auto _ : state) {
        b.convert.output = device.data();
        pair.left = left.data();
        pair.right = right.data();
        for (int f = 0; f < b.engineFrames; ++f) {
            b.convert.Write(b.frame);
            // The engine-side pointers step one sample per frame through the constant left and
            // right buffers.
            ++pair.left;
            ++pair.right;
        }
        benchmark::DoNotOptimize(device.data());
    }
    b.Report(state);
}

void ReadFrames(benchmark::State& state)
{
    Bench b(state);
    std::vector<std::int16_t> device(224 * 2, 1000);
    float sink = 0.0f;
    for (auto _ : state) {
        // The ring is cleared and refilled with 448 samples of 1000, and the input pointers are
        // nulled, so every pass reads from the same starting state.
        b.convert.ring.Clear();
        b.convert.ring.Push(device.data(), device.data() + device.size());
        b.convert.input = b.convert.inputEnd = nullptr;
        for (int f = 0; f < b.engineFrames; ++f) {
            b.convert.Read(b.frame);
            // Summing each read value into sink, which is used after the loop, keeps the reads
            // from being optimized away.
            sink += b.frame.pairs[0].values[0];
        }
    }
    benchmark::DoNotOptimize(sink);
    b.Report(state);
}

}  // namespace

// Factors 0.5, 0.75, 1, 1.5, 2 and 3.
BENCHMARK(WriteFrames)->Arg(50)->Arg(75)->Arg(100)->Arg(150)->Arg(200)->Arg(300);
BENCHMARK(ReadFrames)->Arg(50)->Arg(75)->Arg(100)->Arg(150)->Arg(200)->Arg(300);
