#include "Q9MidiOutQueue.h"

namespace {

constexpr std::uint8_t kControlChange = 0xB0;

bool isControlChange(std::uint8_t status)
{
    return (status & 0xF0) == kControlChange;
}

int controllerSlot(const Q9MidiOutQueue::Message& message)
{
    return (message.status & 0x0F) * 128 + (message.data1 & 0x7F);
}

}  // namespace

Q9MidiOutQueue::Q9MidiOutQueue()
{
    for (std::uint64_t i = 0; i < kCapacity; ++i)
        cells_[i].sequence.store(i, std::memory_order_relaxed);
}

bool Q9MidiOutQueue::push(Message message)
{
    if (!isControlChange(message.status))
        return claimCell(message);
    std::atomic<std::uint16_t>& slot = controllers_[controllerSlot(message)];
    // The value goes in before the waiting mark is looked at: a consumer that
    // takes the waiting event after this exchange reads this value or a newer
    // one.
    const std::uint16_t before = slot.exchange(std::uint16_t(kWaiting | message.data2), std::memory_order_acq_rel);
    if (before & kWaiting)
        return true;
    if (claimCell(message))
        return true;
    slot.fetch_and(std::uint16_t(~kWaiting), std::memory_order_acq_rel);
    return false;
}

bool Q9MidiOutQueue::claimCell(Message message)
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
    if (isControlChange(message.status)) {
        // Taking the value and clearing the mark in one step: a change that
        // comes after it queues an event of its own.
        const std::uint16_t value =
            controllers_[controllerSlot(message)].fetch_and(std::uint16_t(~kWaiting), std::memory_order_acq_rel);
        message.data2 = std::uint8_t(value & 0xFF);
    }
    return true;
}
