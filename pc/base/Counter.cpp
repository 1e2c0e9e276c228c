/*
 * Time stamps from the monotonic clock, counted in 100 ns ticks, with a frequency of 10,000,000
 * ticks per second.
 */
#include "src/base/Counter.h"

#include <ctime>

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

}

TCounter* NewCounter()
{
    return new TCounter;
}

void DeleteCounter(TCounter* counter)
{
    delete counter;
}

void CopyCounter(TCounter* to, const TCounter* from)
{
    *to = *from;
}

void ReadCounter(TCounter* counter)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Dividing the nanoseconds by 100 gives ticks.
    counter->ticks = std::int64_t(now.tv_sec) * kTicksPerSecond + now.tv_nsec / (1'000'000'000 / kTicksPerSecond);
}

std::int32_t CounterDifference(const TCounter* first, const TCounter* second)
{
    // Only the low 32 bits are compared; unsigned subtraction keeps wrap-around correct, so
    // differences are right within about 214 seconds either way.
    const auto low = [](const TCounter* c) { return static_cast<std::uint32_t>(c->ticks); };
    return static_cast<std::int32_t>(low(second) - low(first));
}

std::int32_t CounterFrequency()
{
    return static_cast<std::int32_t>(kTicksPerSecond);
}
