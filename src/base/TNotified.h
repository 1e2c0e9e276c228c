#pragma once

#include "TList.h"
#include "TStr.h"

#include <functional>
#include <vector>

class TShared;

// An object that observable values (TShared) can notify: it connects one of
// its member functions to a value and is called on every change. It remembers
// the values it is connected to, so that it disconnects from all of them
// when it dies, and a value that dies first tells it. One thread (the GUI
// thread) connects, disconnects and notifies.
class TNotified : public TLink {
public:
    class TSlot;

    TNotified() = default;
    TNotified(const TNotified&) = delete;
    TNotified& operator=(const TNotified&) = delete;
    ~TNotified() noexcept(false) override;

    // Binds member of this object (whose class is Receiver) to source under
    // name; with notifyNow the member is called once at once. Answers the
    // slot, owned by the source; null when it could not be allocated (after
    // the out-of-memory message).
    template <class Receiver> TSlot* Connect(TShared* source, int (Receiver::*member)(), TStr name, int notifyNow)
    {
        Receiver* self = static_cast<Receiver*>(this);
        return ConnectCall(
            source, [self, member] { return (self->*member)(); }, std::move(name), notifyNow);
    }

    // Removes this object's first slot from source and destroys it; nothing
    // when there is none. A source that dies calls this for each of its slots.
    virtual void Disconnect(TShared* source);

private:
    friend class TShared;
    TSlot* ConnectCall(TShared* source, std::function<int()> call, TStr name, int notifyNow);
    void Forget(TShared* source);

    // One entry per slot this object has in a value.
    std::vector<TShared*> sources_;
};

// One binding of a receiver's member function to a value.
class TNotified::TSlot : public TLink {
public:
    TSlot(TStr name, TNotified* receiver, std::function<int()> call);

    // Calls the member on the receiver (the source is not passed on) and
    // answers its result; a slot whose receiver has gone answers 0.
    virtual int Invoke(TShared* source);

    const TStr& Name() const { return name_; }
    TNotified* Receiver() const { return receiver_; }

private:
    friend class TShared;
    TStr name_;
    TNotified* receiver_;
    std::function<int()> call_;
};
