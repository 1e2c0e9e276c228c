#pragma once

#include <atomic>
#include <thread>

namespace wave {

// A periodic timer on its own thread: ticks at absolute times on the
// monotonic clock, so the period does not drift. After a stall it carries
// on from now instead of catching up with a burst of ticks.
class MediaTimer {
public:
    ~MediaTimer() { Kill(); }

    bool Start(int milliseconds, void (*tick)(void*), void* context);
    // Returns once the thread has ended; no tick runs afterwards.
    void Kill();

private:
    void Run(long period, void (*tick)(void*), void* context);

    std::atomic<bool> stop_ {false};
    std::thread thread_;
};

}  // namespace wave
