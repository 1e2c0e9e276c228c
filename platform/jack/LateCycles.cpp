#include "LateCycles.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace latecycles {
namespace {

std::atomic<long> late {0};
static_assert(std::atomic<long>::is_always_lock_free);
// The first late cycles: when each ended, on the monotonic clock that every
// process of the machine shares (a test that ran the program tells the ones
// within what it heard from those of the start and the end), and what made
// it late, so that a failure names its cause.
struct LateCycle {
    std::atomic<std::int64_t> ended {0};
    std::atomic<std::int64_t> took {0};
    std::atomic<std::int64_t> ran {0};
    std::atomic<long> waits {0};
    std::atomic<std::int64_t> kernel {0};
    std::atomic<long> faults {0};
    std::atomic<std::int64_t> period {0};
};
std::array<LateCycle, 64> cycles {};

std::int64_t Micros(std::chrono::nanoseconds time)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(time).count();
}

// Writes the count while the program runs, every 50 ms from a thread of its
// own (never from a callback), and once more at the program's end, when
// asked to: a test that ran the program tells the late cycles within each
// take as it ends, and takes it again. Each write replaces the file whole.
class Report {
public:
    Report()
    {
        const char* path = std::getenv("Q9_LATE_CYCLES_LOG");
        if (!path || !*path)
            return;
        path_ = path;
        writer_ = std::thread([this] {
            std::unique_lock<std::mutex> hold(lock_);
            while (!stopped_.wait_for(hold, std::chrono::milliseconds(50), [this] { return stop_; }))
                Write();
        });
    }
    ~Report()
    {
        if (!writer_.joinable())
            return;
        {
            std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
        }
        stopped_.notify_one();
        writer_.join();
        Write();
    }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

private:
    void Write() const
    {
        const std::string part = path_ + ".part";
        std::FILE* file = std::fopen(part.c_str(), "w");
        if (!file)
            return;
        const long count = late.load();
        std::fprintf(file, "late cycles: %ld at %lld\n", count,
            static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
        for (long i = 0; i < std::min(count, long(cycles.size())); ++i) {
            const LateCycle& cycle = cycles[std::size_t(i)];
            // A counted cycle's callback is filling its line in that moment:
            // a line missing from a write would hide it from the take it
            // ended in. A thread cancelled in between never fills it.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
            while (cycle.ended.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < limit)
                std::this_thread::yield();
            std::fprintf(file,
                "ended at %lld: took %lld us, ran %lld us (%lld us in the kernel, %ld page faults), waited %ld "
                "times, period %lld us\n",
                static_cast<long long>(cycle.ended.load()), static_cast<long long>(cycle.took.load()),
                static_cast<long long>(cycle.ran.load()), static_cast<long long>(cycle.kernel.load()),
                cycle.faults.load(), cycle.waits.load(), static_cast<long long>(cycle.period.load()));
        }
        if (std::fclose(file) == 0)
            std::rename(part.c_str(), path_.c_str());
    }

    std::string path_;
    std::mutex lock_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread writer_;
} report;

// The thread's own clock, where the processor times of getrusage are shared
// out by scheduler ticks and can be off by several milliseconds; getrusage
// gives the waits, and the kernel's part and the faults that tell a cycle
// our code made long from one an interrupt did. Neither takes a lock a
// real-time thread could wait on.
ThreadUse Used()
{
    rusage use {};
    getrusage(RUSAGE_THREAD, &use);
    return {ThreadTime(), use.ru_nvcsw,
        std::chrono::seconds(use.ru_stime.tv_sec) + std::chrono::microseconds(use.ru_stime.tv_usec),
        use.ru_minflt + use.ru_majflt};
}

}  // namespace

std::chrono::nanoseconds ThreadTime()
{
    timespec ran {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ran);
    return std::chrono::seconds(ran.tv_sec) + std::chrono::nanoseconds(ran.tv_nsec);
}

Timed::Timed(jack_nframes_t frames, jack_nframes_t rate)
    : start_(std::chrono::steady_clock::now()), used_(Used()),
      period_(
          rate ? std::chrono::nanoseconds(std::int64_t(frames) * 1000000000 / rate) : std::chrono::nanoseconds::max())
{
}

Timed::~Timed()
{
    const auto end = std::chrono::steady_clock::now();
    if (end - start_ <= period_)
        return;
    // Only a callback that overran needs the second reading.
    const ThreadUse used = Used();
    if (used.ran - used_.ran > period_ || used.waits > used_.waits) {
        const long index = late.fetch_add(1, std::memory_order_relaxed);
        if (index < long(cycles.size())) {
            LateCycle& cycle = cycles[std::size_t(index)];
            cycle.took.store(Micros(end - start_), std::memory_order_relaxed);
            cycle.ran.store(Micros(used.ran - used_.ran), std::memory_order_relaxed);
            cycle.waits.store(used.waits - used_.waits, std::memory_order_relaxed);
            cycle.kernel.store((used.kernel - used_.kernel).count(), std::memory_order_relaxed);
            cycle.faults.store(used.faults - used_.faults, std::memory_order_relaxed);
            cycle.period.store(Micros(period_), std::memory_order_relaxed);
            // Its end last: the writer takes a line whose end is set as whole.
            cycle.ended.store(end.time_since_epoch().count(), std::memory_order_release);
        }
    }
}

long Count()
{
    return late.load(std::memory_order_relaxed);
}

}  // namespace latecycles
