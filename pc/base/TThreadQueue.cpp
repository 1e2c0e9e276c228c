/*
 * Holds a fixed-capacity ring of thread messages under a mutex, together with an eventfd that Post
 * and Wake make readable. A consumer waits on the descriptor with WaitReadable, drains messages
 * with Take, and resets the signal with ClearWake. If eventfd fails, Post and WaitReadable answer
 * false, and Wake and ClearWake do nothing.
 */
#include "src/base/TThreadQueue.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

TThreadQueue::TThreadQueue() : wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) { }

TThreadQueue::~TThreadQueue()
{
    if (wake_ >= 0)
        close(wake_);
}

bool TThreadQueue::Post(const TThreadMessage& message)
{
    if (wake_ < 0)
        return false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // A full ring rejects the new message instead of overwriting the oldest one.
        if (count_ == kCapacity)
            return false;
        // The slot after the last queued message wraps around: with a capacity of 8, head 6 and
        // count 3, the message goes to slot 1.
        ring_[(head_ + count_) % kCapacity] = message;
        ++count_;
    }
    Wake();
    return true;
}

void TThreadQueue::Wake()
{
    if (wake_ < 0)
        return;
    const std::uint64_t one = 1;
    // The counter only saturates after 2^64 - 2 wakes; a failed write then
    // still leaves the descriptor readable.
    while (write(wake_, &one, sizeof one) < 0 && errno == EINTR) { }
}

bool TThreadQueue::Take(TThreadMessage& message)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (count_ == 0)
        return false;
    message = ring_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return true;
}

void TThreadQueue::ClearWake()
{
    if (wake_ < 0)
        return;
    std::uint64_t count;
    // Reading an eventfd returns its counter and zeroes it, so one read clears every pending wake;
    // a failure because it was already clear is ignored.
    while (read(wake_, &count, sizeof count) < 0 && errno == EINTR) { }
}

bool TThreadQueue::WaitReadable(int milliseconds) const
{
    if (wake_ < 0)
        return false;
    pollfd entry {wake_, POLLIN, 0};
    int ready;
    // A negative timeout waits without limit. An interrupted poll restarts with the full timeout.
    while ((ready = poll(&entry, 1, milliseconds < 0 ? -1 : milliseconds)) < 0 && errno == EINTR) { }
    return ready > 0;
}
