#pragma once

#include <jack/jack.h>

#include <chrono>

// A server's xrun is most often a client that missed its deadline, and the
// program is a client. Each of our process callbacks is timed inside it: one
// that takes longer than its period (frames / rate) on the monotonic clock
// is a late cycle of ours when the time was ours, that is when the thread
// itself ran for longer than the period, or when it waited of its own accord
// (a lock, a file, a pipe). Time that others took its core from it (a
// real-time neighbour, an interrupt, the hypervisor) is not a fault of ours:
// at a 16-frame period that is a single scheduler tick. Counted for the whole
// process, lock-free, readable from any thread. When Q9_LATE_CYCLES_LOG
// names a file, the program keeps it up to date while it runs, every 50 ms,
// and writes it a last time as it ends: "late cycles: N at T", then a line
// "ended at T: ..." for each of the first 64, T in nanoseconds on the steady
// clock, with how long the cycle took, how long the thread ran in it, how
// often it waited, how much of its time the kernel spent on its behalf and
// in how many page faults (time an interrupt took while the thread ran is
// counted as the thread's and shows as the kernel's), and its period.
namespace latecycles {

// What the calling thread has spent so far: its processor time, how often
// it gave up its core of its own accord, the part of the time spent in the
// kernel (to the scheduler tick) and its page faults.
struct ThreadUse {
    std::chrono::nanoseconds ran {0};
    long waits = 0;
    std::chrono::microseconds kernel {0};
    long faults = 0;
};

// The processor time the calling thread has run for, exact to the
// nanosecond; it takes no lock a real-time thread could wait on.
std::chrono::nanoseconds ThreadTime();

// Times one callback from its construction to its end.
class Timed {
public:
    Timed(jack_nframes_t frames, jack_nframes_t rate);
    ~Timed();
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    std::chrono::steady_clock::time_point start_;
    ThreadUse used_;
    std::chrono::nanoseconds period_;
};

long Count();

}  // namespace latecycles
