#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

// A single-writer, single-reader ring of short byte records (a message or a
// system-exclusive chunk each); no lock, no allocation after construction.
class RecordRing {
public:
    static constexpr int kBytes = 1 << 16;
    static constexpr int kLargest = 4096;

    // False when the record does not fit; nothing is kept then.
    bool Push(const std::uint8_t* bytes, int count)
    {
        if (count <= 0 || count > kLargest)
            return false;
        std::uint32_t head = head_.load(std::memory_order_relaxed);
        std::uint32_t tail = tail_.load(std::memory_order_acquire);
        if (kBytes - (head - tail) < std::uint32_t(count) + 2)
            return false;
        Put(head, std::uint8_t(count & 0xFF));
        Put(head + 1, std::uint8_t(count >> 8));
        for (int i = 0; i < count; ++i)
            Put(head + 2 + std::uint32_t(i), bytes[i]);
        head_.store(head + 2 + std::uint32_t(count), std::memory_order_release);
        return true;
    }

    // The next record into bytes (room for kLargest); its size, or 0.
    int Pop(std::uint8_t* bytes)
    {
        std::uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (head_.load(std::memory_order_acquire) == tail)
            return 0;
        int count = Get(tail) | Get(tail + 1) << 8;
        for (int i = 0; i < count; ++i)
            bytes[i] = Get(tail + 2 + std::uint32_t(i));
        tail_.store(tail + 2 + std::uint32_t(count), std::memory_order_release);
        return count;
    }

private:
    void Put(std::uint32_t at, std::uint8_t byte) { data_[at % kBytes] = byte; }
    std::uint8_t Get(std::uint32_t at) const { return data_[at % kBytes]; }

    std::atomic<std::uint32_t> head_ {0};
    std::atomic<std::uint32_t> tail_ {0};
    std::uint8_t data_[kBytes] = {};
};
