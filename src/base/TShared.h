#pragma once

#include "TNotified.h"

// An observable value: it owns a list of slots and calls each slot's member
// on every change, in the order the slots were added, except the slot of the
// receiver that made the change. A receiver may disconnect itself or others,
// or die, from inside a notification: its slot is then skipped and destroyed
// once the outermost notification is over.
class TShared : public TNotified {
public:
    explicit TShared(TStr name);
    ~TShared() noexcept(false) override;

    virtual int NotifySlot(TNotified::TSlot* slot);

    // Appends slot (taking it over); with notifyNow its member is called at once.
    void AddSlot(TNotified::TSlot* slot, int notifyNow);
    // Unlinks slot from this value (its receiver forgets this value); a null
    // slot is ignored. The caller then owns the slot. Not from inside a
    // notification of this value: Disconnect is the way out there.
    void RemoveSlot(TNotified::TSlot* slot);
    // The first live slot of receiver, in list order, or null.
    TNotified::TSlot* FindSlot(TNotified* receiver) const;
    // Notifies every slot whose receiver is not except; null notifies all.
    void NotifyAll(TNotified* except);
    // The receiver's own name for this value when it gave one, else the
    // value's name.
    TStr SlotName(TNotified* receiver) const;

    const TStr& Name() const { return name_; }
    // The slot being notified, null outside a notification.
    TNotified::TSlot* CurrentSlot() const { return current_; }
    int SlotCount() const;

private:
    friend class TNotified;
    // Removes and destroys slot, or, inside a notification, leaves it dead
    // in the list until the notification is over.
    void Retire(TNotified::TSlot* slot);
    void Purge();

    TStr name_;
    TList slots_;
    TNotified::TSlot* current_ = nullptr;
    int notifying_ = 0;
    int dead_ = 0;
};
