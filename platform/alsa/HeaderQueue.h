#pragma once

#include "WaveBackend.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace wave {

// Single producer, single consumer, no lock: the port's timer thread queues
// headers, the device's thread takes them. Large enough for every header of
// both rings of one side.
class HeaderQueue {
public:
    static constexpr std::size_t kCapacity = 1024;

    bool Push(Header* header)
    {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) >= kCapacity)
            return false;
        slots_[tail % kCapacity] = header;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    Header* Front() const
    {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        return head == tail_.load(std::memory_order_acquire) ? nullptr : slots_[head % kCapacity];
    }
    void Pop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    bool Empty() const { return Front() == nullptr; }

private:
    std::array<Header*, kCapacity> slots_ {};
    std::atomic<std::size_t> head_ {0};
    std::atomic<std::size_t> tail_ {0};
};

}  // namespace wave
