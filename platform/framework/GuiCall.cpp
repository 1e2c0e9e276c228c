#include "GuiCall.h"

#include <FL/Fl.H>

#include <chrono>

namespace framework {
namespace {

std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void GuiCall::Post(int delayMs)
{
    const std::int64_t due = NowNs() + std::int64_t(delayMs) * 1000000;
    std::int64_t latest = dueNs_.load();
    while (latest < due && !dueNs_.compare_exchange_weak(latest, due)) { }
    // One wake-up in the loop's queue at a time: the queue is small, and a
    // burst of posts must not fill it for everyone else.
    if (pending_.exchange(true))
        return;
    if (Fl::awake(Arrive, this) != 0)
        pending_.store(false);
}

void GuiCall::Arrive(void* self)
{
    static_cast<GuiCall*>(self)->pending_.store(false);
    Fire(self);
}

void GuiCall::Fire(void* self)
{
    auto* call = static_cast<GuiCall*>(self);
    const std::int64_t waitNs = call->dueNs_.load() - NowNs();
    if (waitNs > 0)
        Fl::add_timeout(double(waitNs) * 1e-9, Fire, self);
    else
        call->function_();
}

}  // namespace framework
