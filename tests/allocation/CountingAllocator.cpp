/*
 * Replaces the global new and delete for the test program so that a test can count and fail
 * allocations. Every form of new goes through allocate, which counts while a Count is open on the
 * calling thread and throws at the allocation chosen by failAfter. All the state is per thread, so
 * other threads allocate as usual, and every form of delete simply frees.
 */
#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

// Whether a Count is open on this thread.
thread_local bool counting = false;
thread_local std::size_t counted = 0;
// Allocations left before the chosen one fails; -1 means none fails.
thread_local long untilFailure = -1;
// Set only when the chosen allocation failed, not when malloc itself ran out.
thread_local bool hasFailed = false;

void* allocate(std::size_t size, std::size_t alignment)
{
    if (counting)
        ++counted;
    if (untilFailure == 0) {
        // Reset at once, so only one allocation fails per failAfter.
        untilFailure = -1;
        hasFailed = true;
        throw std::bad_alloc();
    }
    if (untilFailure > 0)
        --untilFailure;
    // A zero-byte request still gets its own non-null block, as new must give.
    if (size == 0)
        size = 1;
    void* p = alignment <= alignof(std::max_align_t)
        ? std::malloc(size)
        : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!p)
        throw std::bad_alloc();
    return p;
}

}  // namespace

namespace allocation {

Count::Count()
{
    // Opening a count restarts the thread's counter.
    counted = 0;
    counting = true;
}

Count::~Count()
{
    counting = false;
}

std::size_t Count::allocations() const
{
    return counted;
}

void failAfter(long n)
{
    untilFailure = n;
    hasFailed = false;
}

bool failed()
{
    return hasFailed;
}

}  // namespace allocation

void* operator new(std::size_t size)
{
    return allocate(size, alignof(std::max_align_t));
}

void* operator new[](std::size_t size)
{
    return allocate(size, alignof(std::max_align_t));
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocate(size, std::size_t(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocate(size, std::size_t(alignment));
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn the chosen failure into a null return.
    try {
        return allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    // Every block came from malloc or aligned_alloc, and both are released by free, whatever the
    // size or alignment given.
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
