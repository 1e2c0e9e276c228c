/*
 * Manages a receiver's connections to TShared sources: slots are created here but owned and
 * retired by the source, and sources_ is trimmed through Forget when the source has no slot for
 * this receiver.
 */
#include "TNotified.h"

#include "DestructorBracket.h"
#include "OutOfMemory.h"
#include "TShared.h"

#include <algorithm>
#include <new>

TNotified::~TNotified() noexcept(false)
{
    DestructorBracket([this] {
        // The loop ends only because each Disconnect shrinks sources_; Forget removes the entry
        // directly when the source holds no slot.
        while (!sources_.empty())
            Disconnect(sources_.back());
    });
}

void TNotified::Disconnect(TShared* source)
{
    if (TSlot* slot = source->FindSlot(this))
        source->Retire(slot);
    else
        Forget(source);
}

TNotified::TSlot* TNotified::ConnectCall(TShared* source, std::function<int()> call, TStr name, int notifyNow)
{
    // The nothrow form of new lets an allocation failure be reported and answered as null instead
    // of throwing.
    TSlot* slot = new (std::nothrow) TSlot(std::move(name), this, std::move(call));
    if (!slot) {
        ReportOutOfMemory();
        return nullptr;
    }
    source->AddSlot(slot, notifyNow);
    return slot;
}

void TNotified::Forget(TShared* source)
{
    auto found = std::find(sources_.begin(), sources_.end(), source);
    if (found != sources_.end())
        sources_.erase(found);
}

TNotified::TSlot::TSlot(TStr name, TNotified* receiver, std::function<int()> call)
    : name_(std::move(name)), receiver_(receiver), call_(std::move(call))
{
}

int TNotified::TSlot::Invoke(TShared*)
{
    return receiver_ && call_ ? call_() : 0;
}
