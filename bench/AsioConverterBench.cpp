// Reading and writing one driver buffer through the ASIO port's sample
// formats at each rate factor: nanoseconds per engine frame of one channel.
#include <benchmark/benchmark.h>

#include "AsioDriver.h"
#include "AsioRateConverter.h"

#include <cmath>
#include <vector>

namespace {

// Converter calls per iteration scale with the factor, so 1.5 makes 144 calls against one buffer
// of 96 samples.
constexpr int kSwitchFrames = 96;
const float kFactors[] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};
const int kTypes[] = {
    asio::kInt16LSB, asio::kInt24LSB, asio::kInt32LSB, asio::kFloat32LSB, asio::kFloat64LSB, asio::kInt32LSB24};

// Registers each sample type with each factor index 0..5 as (range 0, range 1), giving 36 runs per
// benchmark.
void Args(benchmark::internal::Benchmark* b)
{
    for (int type : kTypes)
        for (int f = 0; f < 6; ++f)
            b->Args({type, f});
}

struct Setup {
    const TRateConverter* converter;
    const TSampleCodec* codec;
    int frames;
    std::vector<unsigned char> half;
    // half is one zero-filled buffer of kSwitchFrames samples at the codec's width.
    explicit Setup(const benchmark::State& state)
        : converter(RateConverterFor(kFactors[state.range(1)])), codec(CodecFor(int(state.range(0)))),
          frames(int(kFactors[state.range(1)] * kSwitchFrames)), half(std::size_t(kSwitchFrames * codec->bytes))
    {
    }
};

void BM_AsioRead(benchmark::State& state)
{
    Setup s(state);
    TAsioStream stream;
    stream.codec = s.codec;
    for (auto _ : state) {
        // Each iteration restarts the stream at the buffer's start with phase 0, so every pass
        // converts the same frames.
        stream.at = s.half.data();
        stream.phase = 0;
        for (int f = 0; f < s.frames; ++f)
            benchmark::DoNotOptimize(s.converter->read(stream));
    }
    // kIsRate with kInvert divides the elapsed time by the frames done, giving the time per engine
    // frame.
    state.counters["ns/frame"] = benchmark::Counter(
        double(state.iterations()) * s.frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AsioWrite(benchmark::State& state)
{
    Setup s(state);
    TAsioStream stream;
    stream.codec = s.codec;
    float v = 0.0f;
    for (auto _ : state) {
        stream.at = s.half.data();
        stream.phase = 0;
        for (int f = 0; f < s.frames; ++f) {
            // A ramp from -0.9 upward in steps of 0.01 that wraps back past 0.9, so the written
            // values keep changing.
            v = v > 0.9f ? -0.9f : v + 0.01f;
            s.converter->write(stream, s.codec->number(v));
        }
        // Keeps the writes into the buffer from being optimized away.
        benchmark::DoNotOptimize(s.half.data());
    }
    state.counters["ns/frame"] = benchmark::Counter(
        double(state.iterations()) * s.frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_AsioRead)->Apply(Args);
BENCHMARK(BM_AsioWrite)->Apply(Args);
