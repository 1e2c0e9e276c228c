#include "LateCycles.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace latecycles {
namespace {

std::atomic<long> late {0};
static_assert(std::atomic<long>::is_always_lock_free);
// When the first late cycles ended, on the monotonic clock that every
// process of the machine shares: a test that ran the program tells the
// ones within what it heard from those of the start and the end.
std::array<std::atomic<std::int64_t>, 64> ended {};

// Writes the count at the program's end, when asked to.
struct Report {
    ~Report()
    {
        const char* path = std::getenv("Q9_LATE_CYCLES_LOG");
        if (!path || !*path)
            return;
        if (std::FILE* file = std::fopen(path, "w")) {
            const long count = late.load();
            std::fprintf(file, "late cycles: %ld\n", count);
            for (long i = 0; i < std::min(count, long(ended.size())); ++i)
                std::fprintf(file, "ended at %lld\n", static_cast<long long>(ended[std::size_t(i)].load()));
            std::fclose(file);
        }
    }
} report;

// The thread's own clock is exact to the nanosecond, where the processor
// times of getrusage are shared out by scheduler ticks and can be off by
// several milliseconds; getrusage gives the waits. Neither takes a lock a
// real-time thread could wait on.
ThreadUse Used()
{
    timespec ran {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ran);
    rusage use {};
    getrusage(RUSAGE_THREAD, &use);
    return {std::chrono::seconds(ran.tv_sec) + std::chrono::nanoseconds(ran.tv_nsec), use.ru_nvcsw};
}

}  // namespace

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
        if (index < long(ended.size()))
            ended[std::size_t(index)].store(end.time_since_epoch().count(), std::memory_order_relaxed);
    }
}

long Count()
{
    return late.load(std::memory_order_relaxed);
}

}  // namespace latecycles
