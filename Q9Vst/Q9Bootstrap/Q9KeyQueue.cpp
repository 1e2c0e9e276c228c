/*
 * A ring of 64 notes for one producer and one consumer. Its head and tail counters run freely and
 * are reduced modulo the capacity only to pick a slot.
 */
#include "Q9KeyQueue.h"

bool Q9KeyQueue::push(Note note, unsigned keepFree)
{
    const unsigned end = tail.load(std::memory_order_relaxed);
    // Unsigned subtraction gives the fill count even after the counters wrap, because 64 divides
    // the counter range.
    const unsigned used = end - head.load(std::memory_order_acquire);
    if (used + 1 + keepFree > kCapacity)
        return false;
    slots[end % kCapacity] = note;
    tail.store(end + 1, std::memory_order_release);
    return true;
}

bool Q9KeyQueue::pop(Note& note)
{
    const unsigned start = head.load(std::memory_order_relaxed);
    if (start == tail.load(std::memory_order_acquire))
        return false;
    note = slots[start % kCapacity];
    head.store(start + 1, std::memory_order_release);
    return true;
}
