/*
 * Calls a tick function periodically on its own thread, sleeping to absolute deadlines on the
 * monotonic clock. Start ends any earlier thread before making a new one, and Kill raises the stop
 * flag and joins, so ticks never overlap.
 */
#include "MediaTimer.h"

#include "RealTime.h"

#include <time.h>

namespace wave {

namespace {

constexpr long kNanoseconds = 1000000000L;

// Handles periods over a second too: 2.5 s added to 0.8 s of nanoseconds carries two whole
// seconds.
void Add(timespec& at, long nanoseconds)
{
    at.tv_nsec += nanoseconds;
    while (at.tv_nsec >= kNanoseconds) {
        at.tv_nsec -= kNanoseconds;
        ++at.tv_sec;
    }
}

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

bool MediaTimer::Start(int milliseconds, void (*tick)(void*), void* context)
{
    Kill();
    stop_.store(false, std::memory_order_release);
    try {
        thread_ = std::thread([this, milliseconds, tick, context] { Run(milliseconds * 1000000L, tick, context); });
    } catch (...) {
        return false;
    }
    return true;
}

void MediaTimer::Kill()
{
    stop_.store(true, std::memory_order_release);
    if (thread_.joinable())
        thread_.join();
}

void MediaTimer::Run(long period, void (*tick)(void*), void* context)
{
    NameThread("q9 wave timer");
    timespec next {};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!stop_.load(std::memory_order_acquire)) {
        Add(next, period);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        // Checked again after the sleep, so a Kill issued meanwhile runs no further tick.
        if (stop_.load(std::memory_order_acquire))
            break;
        tick(context);
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // If the following deadline has already passed (period 10 ms, tick ended 25 ms late),
        // deadlines restart from now instead of firing the overdue ticks back to back.
        timespec following = next;
        Add(following, period);
        if (Before(following, now))
            next = now;
    }
}

}  // namespace wave
