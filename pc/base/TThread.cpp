#include "src/base/TThread.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <vector>

namespace {

// Threads that outlived their stop time: their objects stay reachable here
// for as long as the process lives, also while it exits.
void Keep(TThread* thread)
{
    static std::mutex* lock = new std::mutex;
    static std::vector<TThread*>* kept = new std::vector<TThread*>;
    std::lock_guard<std::mutex> hold(*lock);
    kept->push_back(thread);
}

}  // namespace

TThread::TThread() = default;

TThread::~TThread()
{
    assert(!IsRunning() && "a worker thread must be stopped before its object is deleted");
    if (thread_.joinable())
        thread_.join();
}

int TThread::Run()
{
    return 0;
}

void TThread::Main()
{
    Run();
    std::lock_guard<std::mutex> hold(endLock_);
    running_.store(0, std::memory_order_release);
    ended_.notify_all();
}

int TThread::Start()
{
    if (IsRunning())
        return 0;
    if (thread_.joinable())
        thread_.join();
    stop_.store(0, std::memory_order_release);
    running_.store(1, std::memory_order_release);
    try {
        thread_ = std::thread(&TThread::Main, this);
    } catch (const std::system_error&) {
        running_.store(0, std::memory_order_release);
        return 0;
    }
    return 1;
}

void TThread::RequestStop()
{
    stop_.store(1, std::memory_order_release);
    queue_.Wake();
}

int TThread::Wait(int milliseconds)
{
    if (!IsRunning())
        return kNotRunning;
    return WaitForEnd(milliseconds);
}

int TThread::WaitForEnd(int milliseconds)
{
    std::unique_lock<std::mutex> hold(endLock_);
    const auto ended = [this] { return !IsRunning(); };
    if (milliseconds < 0) {
        ended_.wait(hold, ended);
        return kEnded;
    }
    return ended_.wait_for(hold, std::chrono::milliseconds(milliseconds), ended) ? kEnded : kTimedOut;
}

// A thread that ends at once on the request has still ended as asked, even
// when it is gone before the wait begins.
int TThread::StopAndWait(int milliseconds)
{
    const bool wasRunning = IsRunning();
    RequestStop();
    return wasRunning ? WaitForEnd(milliseconds) : kNotRunning;
}

int TThread::SetPriority(int priority)
{
    if (!IsRunning() || !thread_.joinable())
        return 0;
    const pthread_t handle = thread_.native_handle();
    if (priority == kTimeCritical) {
        // Above every thread of normal priority, below the audio threads:
        // JACK's clients process at 5 on a server of the default priority
        // (10), so work a time-critical thread is flooded with never
        // outranks the sound.
        sched_param realtime {};
        realtime.sched_priority = std::min(4, sched_get_priority_max(SCHED_FIFO));
        if (pthread_setschedparam(handle, SCHED_FIFO, &realtime) == 0)
            return 1;
    }
    sched_param normal {};
    const int done = pthread_setschedparam(handle, SCHED_OTHER, &normal) == 0;
    return priority == kTimeCritical ? 0 : done;
}

bool TThread::PostMessage(int message, std::intptr_t first, std::intptr_t second)
{
    return queue_.Post({message, first, second});
}

bool TThread::WaitMessage(TThreadMessage& message, int milliseconds)
{
    for (;;) {
        if (StopRequested())
            return false;
        if (queue_.Take(message))
            return true;
        if (!queue_.WaitReadable(milliseconds))
            return false;
        queue_.ClearWake();
    }
}

void TThread::Dispose(TThread* thread, int milliseconds)
{
    if (!thread)
        return;
    if (thread->StopAndWait(milliseconds) == kTimedOut) {
        thread->thread_.detach();
        Keep(thread);
        return;
    }
    delete thread;
}
