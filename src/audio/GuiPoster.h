#pragma once

#include <atomic>

// A port's threads hand what they found (a device gone, a new rate) to the
// GUI thread. The host installs a poster that makes its GUI loop call the
// port's poll at least delayMs later; it is called from any thread and must
// not block.
using TGuiPoster = void (*)(int delayMs);

// Where a kind of port keeps the poster the host installed.
class TGuiPosterSlot {
public:
    // On the GUI thread; nullptr takes it away.
    void Set(TGuiPoster given) { poster_.store(given, std::memory_order_release); }
    // From any thread; nothing while no poster is installed.
    void Post(int delayMs) const
    {
        if (TGuiPoster post = poster_.load(std::memory_order_acquire))
            post(delayMs);
    }

private:
    std::atomic<TGuiPoster> poster_ {nullptr};
};
