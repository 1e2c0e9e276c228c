#pragma once

#include "AsioDriver.h"

#include <atomic>
#include <thread>

namespace asio {

// Carries JACK's notifications (buffer size, rate, shutdown) from JACK's
// threads to the port's callbacks on a thread of our own, so that the port
// may stop or close the client in answer without waiting on JACK's thread.
// Posting is lock-free: flags and an eventfd.
class JackNotifier {
public:
    JackNotifier();
    ~JackNotifier();
    JackNotifier(const JackNotifier&) = delete;
    JackNotifier& operator=(const JackNotifier&) = delete;

    // The callbacks that the notifications reach; null drops them.
    void Connect(const Callbacks* callbacks) { callbacks_.store(callbacks, std::memory_order_release); }
    void PostReset();
    void PostRate(double rate);

private:
    void Run();
    void Wake();

    int event_ = -1;
    std::atomic<bool> quit_ {false};
    std::atomic<bool> reset_ {false};
    std::atomic<double> rate_ {0.0};
    std::atomic<const Callbacks*> callbacks_ {nullptr};
    std::thread thread_;
};

}  // namespace asio
