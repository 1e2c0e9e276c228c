/*
 * Keeps an intrusive list of slots, each tying one receiver to this value, and calls them in list
 * order. Notifications nest: notifying_ counts them and current_ holds the slot in progress.
 * Retire destroys a slot at once outside a notification; inside one it only nulls the slot's
 * receiver and counts it in dead_, and Purge frees such slots once the outermost notification has
 * returned.
 */
#include "TShared.h"

#include "DestructorBracket.h"

TShared::TShared(TStr name) : name_(std::move(name)) { }

TShared::~TShared() noexcept(false)
{
    DestructorBracket([this] {
        // Each receiver forgets this value before its slot is destroyed, so none keeps a pointer
        // to it.
        while (TLink* link = slots_.PopFront()) {
            auto* slot = static_cast<TNotified::TSlot*>(link);
            if (slot->receiver_)
                slot->receiver_->Forget(this);
            slot->Destroy();
        }
    });
}

int TShared::NotifySlot(TNotified::TSlot* slot)
{
    // Saving and restoring the outer slot keeps CurrentSlot right when notifications nest.
    TNotified::TSlot* outer = current_;
    current_ = slot;
    ++notifying_;
    const int result = slot->Invoke(this);
    --notifying_;
    current_ = outer;
    Purge();
    return result;
}

void TShared::AddSlot(TNotified::TSlot* slot, int notifyNow)
{
    slots_.PushBack(slot);
    if (slot->receiver_)
        slot->receiver_->sources_.push_back(this);
    if (notifyNow)
        NotifySlot(slot);
}

void TShared::RemoveSlot(TNotified::TSlot* slot)
{
    if (!slot)
        return;
    slots_.Remove(slot);
    if (slot->receiver_)
        slot->receiver_->Forget(this);
}

TNotified::TSlot* TShared::FindSlot(TNotified* receiver) const
{
    // Needed because dead slots have a null receiver and would otherwise match a null argument.
    if (!receiver)
        return nullptr;
    for (TLink* link = slots_.First(); link; link = link->Next()) {
        auto* slot = static_cast<TNotified::TSlot*>(link);
        if (slot->receiver_ == receiver)
            return slot;
    }
    return nullptr;
}

void TShared::NotifyAll(TNotified* except)
{
    // Slots retired meanwhile stay linked (dead) until the outermost
    // notification ends, so the walk never steps onto a destroyed link.
    ++notifying_;
    for (TLink* link = slots_.First(); link; link = link->Next()) {
        auto* slot = static_cast<TNotified::TSlot*>(link);
        // A null receiver marks a dead slot, which is skipped here.
        if (slot->receiver_ && (!except || slot->receiver_ != except))
            NotifySlot(slot);
    }
    --notifying_;
    Purge();
}

TStr TShared::SlotName(TNotified* receiver) const
{
    if (TNotified::TSlot* slot = FindSlot(receiver))
        if (!slot->name_.IsEmpty())
            return slot->name_;
    return name_;
}

int TShared::SlotCount() const
{
    int live = 0;
    for (TLink* link = slots_.First(); link; link = link->Next())
        live += static_cast<TNotified::TSlot*>(link)->receiver_ ? 1 : 0;
    return live;
}

void TShared::Retire(TNotified::TSlot* slot)
{
    if (notifying_ == 0) {
        RemoveSlot(slot);
        slot->Destroy();
        return;
    }
    if (slot->receiver_)
        slot->receiver_->Forget(this);
    // Nulling the receiver marks the slot dead for NotifyAll, FindSlot and SlotCount.
    slot->receiver_ = nullptr;
    ++dead_;
}

void TShared::Purge()
{
    if (notifying_ > 0 || dead_ == 0)
        return;
    TLink* link = slots_.First();
    while (link) {
        auto* slot = static_cast<TNotified::TSlot*>(link);
        if (slot->receiver_) {
            link = link->Next();
            continue;
        }
        // RemoveAndNext advances link before the slot is destroyed.
        slots_.RemoveAndNext(link);
        slot->Destroy();
    }
    dead_ = 0;
}
