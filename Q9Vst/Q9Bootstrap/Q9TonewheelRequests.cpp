/*
 * Implements the request word shared by the posting threads and the single worker. Posters merge
 * bits into the atomic with compare-exchange and wake the worker. The worker takes the whole word,
 * leaves kNone behind, and serves the position and then the display.
 */
#include "Q9TonewheelRequests.h"

Q9TonewheelRequests::Q9TonewheelRequests(Serve serve, ServeDisplay serveDisplay)
    : serve(std::move(serve)), serveDisplay(std::move(serveDisplay))
{
}

Q9TonewheelRequests::~Q9TonewheelRequests()
{
    stop();
}

void Q9TonewheelRequests::start()
{
    worker = std::thread([this] { run(); });
}

// A store and a futex wake-up at most: no lock, no allocation.
void Q9TonewheelRequests::change(int keep, int add)
{
    int current = request.load(std::memory_order_relaxed);
    // The loop stops retrying once the word is negative, so a post after stop leaves kStop in
    // place.
    while (current >= 0 && !request.compare_exchange_weak(current, (current & keep) | add, std::memory_order_release)) {
    }
    request.notify_one();
}

void Q9TonewheelRequests::post(int position)
{
    // Position 0 is stored as 1, because 0 means none. Keeping kDisplay preserves a pending
    // display request while an older position is replaced.
    change(kDisplay, (position + 1) & kPositions);
}

void Q9TonewheelRequests::postDisplay()
{
    change(~0, kDisplay);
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
        int work = request.load(std::memory_order_acquire);
        while (work > 0 && !request.compare_exchange_weak(work, kNone, std::memory_order_acq_rel)) { }
        if (work < 0)
            return;
        if ((work & kPositions) != 0)
            serve((work & kPositions) - 1);
        if ((work & kDisplay) != 0)
            serveDisplay();
    }
}
