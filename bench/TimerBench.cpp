/*
 * Measures a periodic timer driving an audio output. Each 5 ms tick calls Run::Tick, which logs
 * the time since the previous tick, then queues the next of 64 reused headers of 224 silent stereo
 * frames and records when it was queued. When the output hands a header back, HeaderDone logs the
 * delay since that moment. Both logs are reserved before the timer starts and only grow while
 * below capacity, so the callback threads never reallocate them. After the run, Percentile turns
 * each log into the reported counters.
 */
#include "MediaTimer.h"
#include "WaveOut.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <vector>

// The sound card's clock on ALSA's "null" PCM: how evenly the 5 ms timer
// ticks, and how long a block takes from its tick until the feeder has
// written it. Q9_TIMER_SECONDS sets the run's length (20 s by default).

namespace {

using Clock = std::chrono::steady_clock;

struct Run : wave::IDoneSink {
    static constexpr int kHeaders = 64;

    wave::WaveOut out;
    std::array<std::vector<std::int16_t>, kHeaders> data;
    std::array<wave::Header, kHeaders> headers;
    std::array<Clock::time_point, kHeaders> queuedAt;
    std::vector<double> periods;
    std::vector<double> latencies;
    Clock::time_point last {};
    int next = 0;
    std::atomic<int> done {0};

    // Feeder thread: the headers come back in order.
    void HeaderDone() override
    {
        // done counts the returned headers, so done modulo 64 gives the slot of the oldest header
        // still queued.
        const int i = done.fetch_add(1) % kHeaders;
        if (latencies.size() < latencies.capacity())
            latencies.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - queuedAt[std::size_t(i)]).count());
    }
    static void Tick(void* context)
    {
        Run& run = *static_cast<Run*>(context);
        const Clock::time_point now = Clock::now();
        // A default time point marks the first tick, which has no period yet.
        if (run.last != Clock::time_point {} && run.periods.size() < run.periods.capacity())
            run.periods.push_back(std::chrono::duration<double, std::milli>(now - run.last).count());
        run.last = now;
        // Slots are reused round robin: the 65th tick (next is 64) queues slot 0 again.
        const std::size_t i = std::size_t(run.next++ % kHeaders);
        run.queuedAt[i] = now;
        run.out.Queue(&run.headers[i]);
    }
};

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // The index is share times size, capped at the last element. With 1000 values, 0.999 picks
    // index 999, and 1.0 gives 1000, which is clamped to 999, the longest.
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

void TimerOnNullPcm(benchmark::State& state)
{
    const char* configured = std::getenv("Q9_TIMER_SECONDS");
    // A non-numeric value reads as 0 and is raised to 1 second.
    const int seconds = configured ? std::max(1, std::atoi(configured)) : 20;
    for (auto _ : state) {
        Run run;
        for (int i = 0; i < Run::kHeaders; ++i) {
            run.data[std::size_t(i)].assign(224 * 2, 0);
            run.headers[std::size_t(i)].data = run.data[std::size_t(i)].data();
            run.headers[std::size_t(i)].frames = 224;
        }
        // A 5 ms timer ticks 200 times per second; the extra 16 entries leave some slack.
        run.periods.reserve(std::size_t(seconds) * 200 + 16);
        run.latencies.reserve(std::size_t(seconds) * 200 + 16);
        if (!run.out.Open("null", &run)) {
            state.SkipWithError("the null PCM does not open");
            return;
        }
        wave::MediaTimer timer;
        timer.Start(5, Run::Tick, &run);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        timer.Kill();
        run.out.Close();
        state.counters["period median ms"] = Percentile(run.periods, 0.5);
        state.counters["period p99.9 ms"] = Percentile(run.periods, 0.999);
        state.counters["period longest ms"] = Percentile(run.periods, 1.0);
        state.counters["tick-to-write median us"] = Percentile(run.latencies, 0.5);
        state.counters["tick-to-write p99.9 us"] = Percentile(run.latencies, 0.999);
        state.counters["ticks"] = double(run.periods.size());
    }
}

}  // namespace

BENCHMARK(TimerOnNullPcm)->Iterations(1)->Unit(benchmark::kSecond);
