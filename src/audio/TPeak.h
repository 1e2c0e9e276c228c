#pragma once

#include <atomic>

// One level meter: the device's converter lowers the minimum and raises the
// maximum on the real-time side, the GUI reads both and sets them back to 0.
// A sample that lands between the read and the reset may be lost to the
// meter; it never tears.
struct TPeak {
    std::atomic<float> min {0.0f};
    std::atomic<float> max {0.0f};

    // Real-time side, the only writer besides Take.
    void Track(float sample)
    {
        if (sample < min.load(std::memory_order_relaxed))
            min.store(sample, std::memory_order_relaxed);
        if (sample > max.load(std::memory_order_relaxed))
            max.store(sample, std::memory_order_relaxed);
    }
    // GUI side: the pair since the last Take, then both back to 0.
    void Take(float& lowest, float& highest)
    {
        lowest = min.exchange(0.0f, std::memory_order_relaxed);
        highest = max.exchange(0.0f, std::memory_order_relaxed);
    }
};
