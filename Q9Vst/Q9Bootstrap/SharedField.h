// The engine's note-handling settings (splits, learning flags,
// transpositions, number of tones) are plain fields that the audio thread
// reads while the editor's menus, its shortcuts and the chunk write them on
// another thread; every access outside the audio thread's own goes through
// these.
#pragma once

#include <atomic>

template <class T> T shared(const T& field)
{
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}

template <class T> void setShared(T& field, int value)
{
    std::atomic_ref<T>(field).store(static_cast<T>(value), std::memory_order_relaxed);
}
