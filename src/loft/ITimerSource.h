#pragma once

#include <cstdint>
#include <memory>

// The one periodic platform timer behind all software timers, with the clock
// that measures how much time really passed between its calls.
class ITimerSource {
public:
    virtual ~ITimerSource() = default;
    // Calls fire(data) every 50 ms on the GUI thread until Stop; false when
    // no timer is available.
    virtual bool Start(void (*fire)(void* data), void* data) = 0;
    virtual void Stop() = 0;
    // A monotonic count and the counts per second.
    virtual std::int64_t Now() = 0;
    virtual std::int64_t Frequency() = 0;
};

// The platform's timer: the toolkit's timeout and the high-resolution clock.
std::unique_ptr<ITimerSource> NewPlatformTimerSource();
