/*
 * Double-buffers the plug-in's MIDI events. Add writes into the current bank under the lock, or
 * into a waiting ring once the bank is full or something already waits. Swap hands over the filled
 * bank, makes the other bank current and first drains the ring into it. Store stamps each event
 * with the larger of the running counter and the floor that SetFrame raises, so frames within a
 * bank strictly rise.
 */
#include "EventQueue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

TEventQueue::TEventQueue()
    : records_(new VstMidiEvent[2 * kCapacity]()), current_(&banks_[0]), waiting_(new Bytes[kCarried]())
{
    for (int i = 0; i < 2 * kCapacity; ++i) {
        VstMidiEvent& record = records_[i];
        record.type = kVstMidiType;
        // The byte size leaves out the record's type and byteSize fields.
        record.byteSize = sizeof(VstMidiEvent) - 2 * sizeof(VstInt32);
        // Records 0 to kCapacity-1 belong to bank 0 and the rest to bank 1; the pointers never
        // change afterwards.
        banks_[i / kCapacity].events[i % kCapacity] = reinterpret_cast<VstEvent*>(&record);
    }
    // A queue that ran unlocked would hand the plug-in half-written events;
    // without its lock the host must not run at all.
    if (!lock_.Create()) {
        std::fputs("The event queue's lock cannot be made.\n", stderr);
        std::abort();
    }
}

void TEventQueue::Add(int status, int data1, int data2)
{
    const Bytes bytes {static_cast<char>(status), static_cast<char>(data1), static_cast<char>(data2)};
    TLockHold hold(lock_);
    // Once anything waits, new events queue behind it even when the bank has room, so their order
    // holds.
    if (waitingCount_ > 0 || current_->numEvents == kCapacity) {
        if (waitingCount_ < kCarried)
            waiting_[(waitingFirst_ + waitingCount_++) % kCarried] = bytes;
        return;
    }
    Store(bytes);
}

// Appends to the current bank, which has room.
void TEventQueue::Store(const Bytes& bytes)
{
    auto* event = reinterpret_cast<VstMidiEvent*>(current_->events[current_->numEvents++]);
    // With counter 3 and floor 10 the event sits at frame 10 and counter becomes 11.
    const int frame = std::max(counter_, floor_.load(std::memory_order_acquire));
    event->deltaFrames = frame;
    counter_ = frame + 1;
    std::copy(bytes.begin(), bytes.end(), event->midiData);
}

void TEventQueue::SetFrame(int frame)
{
    if (frame > floor_.load(std::memory_order_relaxed))
        floor_.store(frame, std::memory_order_release);
}

VstEvents* TEventQueue::Swap()
{
    TLockHold hold(lock_);
    Bank* filled = current_;
    counter_ = 0;
    floor_.store(0, std::memory_order_relaxed);
    current_ = filled == &banks_[0] ? &banks_[1] : &banks_[0];
    current_->numEvents = 0;
    // What waited comes first, from frame 0 on.
    for (; waitingCount_ > 0 && current_->numEvents < kCapacity; --waitingCount_) {
        Store(waiting_[waitingFirst_]);
        waitingFirst_ = (waitingFirst_ + 1) % kCarried;
    }
    return filled->asVstEvents();
}
