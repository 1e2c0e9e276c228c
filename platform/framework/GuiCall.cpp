#include "GuiCall.h"

#include <FL/Fl.H>

namespace framework {

void GuiCall::Post(int delayMs)
{
    int longest = delayMs_.load();
    while (longest < delayMs && !delayMs_.compare_exchange_weak(longest, delayMs)) { }
    // One wake-up in the loop's queue at a time: the queue is small, and a
    // burst of posts must not fill it for everyone else.
    if (pending_.exchange(true))
        return;
    if (Fl::awake(Arrive, this) != 0)
        pending_.store(false);
}

void GuiCall::Arrive(void* self)
{
    auto* call = static_cast<GuiCall*>(self);
    call->pending_.store(false);
    const int delayMs = call->delayMs_.exchange(0);
    Fl::add_timeout(delayMs / 1000.0, Fire, self);
}

void GuiCall::Fire(void* self)
{
    static_cast<GuiCall*>(self)->function_();
}

}  // namespace framework
