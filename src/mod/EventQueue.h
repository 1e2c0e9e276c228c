#pragma once

#include "Libraries/xq/src/Common/TLock.h"
#include "platform/vst2/VstRecords.h"

#include <array>
#include <atomic>
#include <memory>

// The plug-in's MIDI between two audio blocks. The MIDI thread, the GUI
// thread and the audio context add events; once per block the audio context
// swaps the two banks and hands the filled one to the plug-in, which may
// read it until the next swap, one block later. Writers only ever touch the
// current bank, so the plug-in reads its bank without the lock.
//
// Every event record is made when the queue is built; adding writes only
// the frame and the three MIDI bytes of a preallocated record, under a lock
// held for a few instructions. Nothing here allocates after construction.
class TEventQueue {
public:
    // Events per bank. Events beyond a full bank wait, in order, for the
    // following blocks: a dropped note-off would hang its note.
    static constexpr int kCapacity = 1000;
    // Events that can wait; a flood beyond them is dropped.
    static constexpr int kCarried = 64 * kCapacity;

    TEventQueue();
    TEventQueue(const TEventQueue&) = delete;
    TEventQueue& operator=(const TEventQueue&) = delete;

    // Queues status, data1, data2 at the current frame counter, which then
    // moves on by one: events of a block get strictly increasing frames in
    // the order they were added.
    void Add(int status, int data1, int data2);
    // Raises the frame counter to frame (never lowers it): the next event
    // sits at frame or later. Called for every frame of a block while a
    // song plays, from the audio context that also swaps, so it takes no
    // lock: it raises a floor that the next Add takes under the lock.
    void SetFrame(int frame);
    // The filled bank; the other bank becomes current, empty, and the frame
    // counter starts again at 0.
    VstEvents* Swap();

private:
    using Bank = VstEventsBlock<kCapacity>;
    using Bytes = std::array<char, 3>;

    void Store(const Bytes& bytes);

    Bank banks_[2];
    std::unique_ptr<VstMidiEvent[]> records_;  // kCapacity per bank
    Bank* current_;
    int counter_ = 0;
    std::unique_ptr<Bytes[]> waiting_;  // a ring of kCarried
    int waitingFirst_ = 0;
    int waitingCount_ = 0;
    std::atomic<int> floor_ {0};  // the frame set since the last swap
    // Re-entrant and priority-inheriting: the audio context, waiting for a
    // MIDI or GUI thread that holds it, lends that thread its priority.
    TLock lock_;
};
