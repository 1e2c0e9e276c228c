/*
 * Runs one thread that sleeps on an eventfd and, on each wake, hands pending rate and reset
 * notifications to the connected callbacks. Posting stores an atomic value and writes to the
 * eventfd, so posts made before the thread wakes merge into one delivery, the last rate winning.
 */
#include "JackNotifier.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace asio {

// Without an eventfd no thread starts and posts do nothing.
JackNotifier::JackNotifier() : event_(eventfd(0, EFD_CLOEXEC))
{
    if (event_ >= 0)
        thread_ = std::thread([this] { Run(); });
}

JackNotifier::~JackNotifier()
{
    // Set before waking, so the woken loop sees it and ends.
    quit_.store(true, std::memory_order_release);
    Wake();
    if (thread_.joinable())
        thread_.join();
    if (event_ >= 0)
        close(event_);
}

void JackNotifier::Wake()
{
    const std::uint64_t one = 1;
    if (event_ >= 0)
        (void)!write(event_, &one, sizeof one);
}

void JackNotifier::PostReset()
{
    reset_.store(true, std::memory_order_release);
    Wake();
}

void JackNotifier::PostRate(double rate)
{
    rate_.store(rate, std::memory_order_release);
    Wake();
}

void JackNotifier::Run()
{
    std::uint64_t count;
    while (!quit_.load(std::memory_order_acquire)) {
        if (read(event_, &count, sizeof count) < 0)
            continue;
        const Callbacks* callbacks = callbacks_.load(std::memory_order_acquire);
        // Exchanges clear each pending value so it is delivered once; a rate of 0 means none is
        // pending.
        const double rate = rate_.exchange(0.0, std::memory_order_acq_rel);
        const bool reset = reset_.exchange(false, std::memory_order_acq_rel);
        if (!callbacks || quit_.load(std::memory_order_acquire))
            continue;
        if (rate > 0.0 && callbacks->sampleRateDidChange)
            callbacks->sampleRateDidChange(rate);
        if (reset && callbacks->asioMessage)
            callbacks->asioMessage(kResetRequest, 0, nullptr, nullptr);
    }
}

}  // namespace asio
