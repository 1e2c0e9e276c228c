#pragma once

#include <cstdint>

// The high-resolution clock: a monotonic tick count at 10 MHz, so that a
// 32-bit difference covers about seven minutes before it wraps.
struct TCounter {
    std::int64_t ticks;
};

TCounter* NewCounter();
void DeleteCounter(TCounter* counter);
void CopyCounter(TCounter* to, const TCounter* from);
void ReadCounter(TCounter* counter);
// Ticks from first to second, taken from the low 32 bits modulo 2^32.
std::int32_t CounterDifference(const TCounter* first, const TCounter* second);
// Ticks per second.
std::int32_t CounterFrequency();
