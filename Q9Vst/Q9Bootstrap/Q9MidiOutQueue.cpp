#include "Q9MidiOutQueue.h"

Q9MidiOutQueue::Q9MidiOutQueue()
{
    for (std::uint64_t i = 0; i < kCapacity; ++i)
        cells_[i].sequence.store(i, std::memory_order_relaxed);
}

bool Q9MidiOutQueue::push(Message message)
{
    std::uint64_t position = enqueuePosition_.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = cells_[position % kCapacity];
        const std::uint64_t sequence = cell.sequence.load(std::memory_order_acquire);
        if (sequence == position) {
            if (enqueuePosition_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                cell.message = message;
                cell.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (sequence < position) {
            return false;  // full: the cell still holds an event of the previous round
        } else {
            position = enqueuePosition_.load(std::memory_order_relaxed);
        }
    }
}

bool Q9MidiOutQueue::pop(Message& message)
{
    Cell& cell = cells_[dequeuePosition_ % kCapacity];
    if (cell.sequence.load(std::memory_order_acquire) != dequeuePosition_ + 1)
        return false;
    message = cell.message;
    cell.sequence.store(dequeuePosition_ + kCapacity, std::memory_order_release);
    ++dequeuePosition_;
    return true;
}
