#include "Q9EngineTurn.h"

#include <thread>

namespace {

constexpr int kFree = 0;
constexpr int kTaken = 1;

}  // namespace

Q9EngineTurn::Q9EngineTurn(std::atomic<int>& holder, const std::atomic<int>& active, Kind kind)
    : holder(holder), outerAudio(audio)
{
    if (depth > 0) {
        held = true;
    } else if (kind == kAudio) {
        int expected = kFree;
        held = taken = holder.compare_exchange_strong(expected, kTaken, std::memory_order_acquire);
    } else {
        // A block holds the engine for its duration only, so the wait is short.
        while (active.load(std::memory_order_acquire) == 0) {
            int expected = kFree;
            if (holder.compare_exchange_weak(expected, kTaken, std::memory_order_acquire)) {
                taken = true;
                break;
            }
            std::this_thread::yield();
        }
        // A resume that came meanwhile hands the change to the audio thread.
        if (taken && active.load(std::memory_order_acquire) != 0) {
            holder.store(kFree, std::memory_order_release);
            taken = false;
        }
        held = taken;
    }
    if (held) {
        ++depth;
        audio = audio || kind == kAudio;
    }
}

Q9EngineTurn::~Q9EngineTurn()
{
    if (!held)
        return;
    --depth;
    audio = outerAudio;
    if (taken)
        holder.store(kFree, std::memory_order_release);
}
