#include "PeriodicTimer.h"

#include <FL/Fl.H>

namespace framework {

PeriodicTimer::PeriodicTimer(double periodSeconds, Callback callback, void* data)
    : period_(periodSeconds), callback_(callback), data_(data)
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
    Fl::repeat_timeout(timer->period_, Fire, self);
    timer->callback_(timer->data_);
}

}  // namespace framework
