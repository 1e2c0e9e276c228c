#pragma once

#include "TThreadQueue.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Base of the host's worker threads. The work is the subclass's Run; a loop
// there polls StopRequested() and takes its messages from the thread's
// queue, which also wakes it for the stop request.
//
// The owner stops and waits for the thread before it deletes the object (a
// subclass's fields are gone before this destructor runs); Dispose does both
// and keeps the object alive when the thread does not end in time.
class TThread {
public:
    // Wait's answers.
    static constexpr int kEnded = 0;
    static constexpr int kTimedOut = 258;
    static constexpr int kNotRunning = -1;
    // SetPriority's codes: time-critical, above the GUI and the rest, below
    // the audio threads.
    static constexpr int kTimeCritical = 15;
    static constexpr int kNormal = 0;

    TThread();
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Runs Run on a new thread. Answers 0 when it still runs, or when the
    // system refused a thread: nothing then runs and nothing need be waited
    // for.
    int Start();
    // Sets the flag and wakes the loop.
    void RequestStop();
    int StopRequested() const { return stop_.load(std::memory_order_acquire); }
    // 1 from Start until Run has returned.
    int IsRunning() const { return running_.load(std::memory_order_acquire); }
    // kEnded, kTimedOut, or kNotRunning at once; negative milliseconds wait
    // without a limit.
    int Wait(int milliseconds);
    // kEnded also when the thread ended before the wait began.
    int StopAndWait(int milliseconds);
    // kTimeCritical asks for real-time scheduling; where the system does not
    // permit it the thread stays at normal priority and 0 is answered. Any
    // other code gives normal priority. 0 also when nothing runs.
    int SetPriority(int priority);

    // Posts to this thread's queue from any thread; false when it is full.
    bool PostMessage(int message, std::intptr_t first = 0, std::intptr_t second = 0);
    TThreadQueue& Messages() { return queue_; }

    // Stops the thread and deletes it once it has ended. A thread that does
    // not end within the time is left to run and its object is kept, never
    // freed under it.
    static void Dispose(TThread* thread, int milliseconds);

protected:
    // The thread's work; answers its exit code.
    virtual int Run();
    // For loops without other descriptors: the next message, waiting up to
    // milliseconds; false on time-out or once a stop is requested.
    bool WaitMessage(TThreadMessage& message, int milliseconds);

private:
    void Main();
    int WaitForEnd(int milliseconds);

    std::atomic<int> stop_ {0};
    std::atomic<int> running_ {0};
    std::mutex endLock_;
    std::condition_variable ended_;
    std::thread thread_;
    TThreadQueue queue_;
};
