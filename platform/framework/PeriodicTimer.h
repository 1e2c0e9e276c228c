#pragma once

#include <chrono>

// One periodic toolkit timeout on the GUI thread. The timeout is re-armed
// before the callback runs, so it keeps firing inside modal loops that the
// callback or anyone else opens; a callback that must not be re-entered
// guards itself.
//
// Calls are at least a period apart on the steady clock. The toolkit keeps
// its timeouts on a fixed schedule and so fires some of them early after a
// late one; such an early call is held back until the period is full.
//
// Usage:
//     framework::PeriodicTimer tick(0.05, [](void* host) { ... }, host);
//     ... framework::Run() ...   // the destructor stops it
namespace framework {

class PeriodicTimer {
public:
    using Callback = void (*)(void* data);

    // Starts at once; the first call comes after one period.
    PeriodicTimer(double periodSeconds, Callback callback, void* data);
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

private:
    static void Fire(void* self);

    double period_;
    Callback callback_;
    void* data_;
    std::chrono::steady_clock::time_point due_;
};

}  // namespace framework
