/*
 * Drives a callback from toolkit timeouts, checked against its own due_ time on the steady clock.
 * Fire re-arms for the time that remains when it is early. Otherwise it sets the next due time,
 * re-arms, and only then calls back.
 */
#include "PeriodicTimer.h"

#include <FL/Fl.H>

namespace framework {
namespace {

std::chrono::steady_clock::duration Seconds(double seconds)
{
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

PeriodicTimer::PeriodicTimer(double periodSeconds, Callback callback, void* data)
    : period_(periodSeconds), callback_(callback), data_(data),
      due_(std::chrono::steady_clock::now() + Seconds(periodSeconds))
{
    Fl::add_timeout(period_, Fire, this);
}

PeriodicTimer::~PeriodicTimer()
{
    Fl::remove_timeout(Fire, this);
}

void PeriodicTimer::Fire(void* self)
{
    auto* timer = static_cast<PeriodicTimer*>(self);
    auto now = std::chrono::steady_clock::now();
    if (now < timer->due_) {
        // With a 0.05 s period, a call that comes 0.01 s early waits another 0.01 s.
        Fl::add_timeout(std::chrono::duration<double>(timer->due_ - now).count(), Fire, self);
        return;
    }
    timer->due_ = now + Seconds(timer->period_);
    Fl::add_timeout(timer->period_, Fire, self);
    timer->callback_(timer->data_);
}

}  // namespace framework
