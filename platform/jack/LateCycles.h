#pragma once

#include <jack/jack.h>

#include <chrono>

// A server's xrun is most often a client that missed its deadline, and the
// program is a client. Each of our process callbacks is timed on the
// monotonic clock inside it: one that takes longer than its period (frames
// / rate) is a late cycle of ours. Counted for the whole process, lock-free,
// readable from any thread. When Q9_LATE_CYCLES_LOG names a file, the count
// is written there as "late cycles: N" when the program ends.
namespace latecycles {

// Times one callback from its construction to its end.
class Timed {
public:
    Timed(jack_nframes_t frames, jack_nframes_t rate);
    ~Timed();
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    std::chrono::steady_clock::time_point start_;
    std::chrono::nanoseconds period_;
};

long Count();

}  // namespace latecycles
