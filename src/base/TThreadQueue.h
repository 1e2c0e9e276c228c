#pragma once

#include <cstdint>
#include <mutex>

// One message of a worker thread's queue: an id and two arguments, the shape
// of a posted window message.
struct TThreadMessage {
    int message = 0;
    std::intptr_t first = 0;
    std::intptr_t second = 0;
};

// The message queue of one worker thread. Any thread posts; only the owning
// thread takes. Posting also makes Descriptor() readable, so a loop that
// polls sound or MIDI descriptors adds this one to its set and wakes for
// messages as well. The lock is held for one store or one load only.
class TThreadQueue {
public:
    static constexpr int kCapacity = 256;

    TThreadQueue();
    ~TThreadQueue();
    TThreadQueue(const TThreadQueue&) = delete;
    TThreadQueue& operator=(const TThreadQueue&) = delete;

    // -1 when the system gave no descriptor; posts then fail.
    int Descriptor() const { return wake_; }

    // False when the queue is full or has no descriptor; nothing is kept.
    bool Post(const TThreadMessage& message);
    // Makes the descriptor readable without a message (a stop request).
    void Wake();
    // The oldest message, without blocking; false when there is none.
    bool Take(TThreadMessage& message);
    // Takes the readiness back; call it before taking the messages, so that a
    // message posted meanwhile makes the descriptor readable again.
    void ClearWake();
    // Blocks until the descriptor is readable or milliseconds have passed
    // (negative: no limit); true when it is readable.
    bool WaitReadable(int milliseconds) const;

private:
    int wake_;
    std::mutex lock_;
    TThreadMessage ring_[kCapacity];
    int head_ = 0;
    int count_ = 0;
};
