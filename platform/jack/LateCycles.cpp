#include "LateCycles.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace latecycles {
namespace {

std::atomic<long> late {0};
static_assert(std::atomic<long>::is_always_lock_free);

// Writes the count at the program's end, when asked to.
struct Report {
    ~Report()
    {
        const char* path = std::getenv("Q9_LATE_CYCLES_LOG");
        if (!path || !*path)
            return;
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "late cycles: %ld\n", late.load());
            std::fclose(file);
        }
    }
} report;

}  // namespace

Timed::Timed(jack_nframes_t frames, jack_nframes_t rate)
    : start_(std::chrono::steady_clock::now()),
      period_(
          rate ? std::chrono::nanoseconds(std::int64_t(frames) * 1000000000 / rate) : std::chrono::nanoseconds::max())
{
}

Timed::~Timed()
{
    if (std::chrono::steady_clock::now() - start_ > period_)
        late.fetch_add(1, std::memory_order_relaxed);
}

long Count()
{
    return late.load(std::memory_order_relaxed);
}

}  // namespace latecycles
