#pragma once

#include <cstddef>

// Counts the calling thread's allocations while a count is open, and makes
// one chosen allocation of the calling thread fail.
namespace allocation {

// Allocations on this thread since the count began.
class Count {
public:
    Count();
    ~Count();
    Count(const Count&) = delete;
    Count& operator=(const Count&) = delete;
    std::size_t allocations() const;
};

// The allocation `n` allocations from now on this thread (0: the next one)
// throws std::bad_alloc; negative: none fails.
void failAfter(long n);
// Whether the chosen allocation has failed since failAfter.
bool failed();

}  // namespace allocation
