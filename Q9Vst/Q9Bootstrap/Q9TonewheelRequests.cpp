#include "Q9TonewheelRequests.h"

Q9TonewheelRequests::Q9TonewheelRequests(Serve serve) : serve(std::move(serve)), worker([this] { run(); }) { }

Q9TonewheelRequests::~Q9TonewheelRequests()
{
    stop();
}

// A store and a futex wake-up at most: no lock, no allocation.
void Q9TonewheelRequests::post(int position)
{
    int current = request.load(std::memory_order_relaxed);
    while (current != kStop && !request.compare_exchange_weak(current, position, std::memory_order_release)) { }
    request.notify_one();
}

void Q9TonewheelRequests::stop()
{
    request.store(kStop, std::memory_order_release);
    request.notify_one();
    if (worker.joinable())
        worker.join();
}

void Q9TonewheelRequests::run()
{
    for (;;) {
        request.wait(kNone, std::memory_order_acquire);
        int position = request.load(std::memory_order_acquire);
        while (position >= 0 && !request.compare_exchange_weak(position, kNone, std::memory_order_acq_rel)) { }
        if (position == kStop)
            return;
        if (position >= 0)
            serve(position);
    }
}
