/*
 * Tests the TThread lifecycle and its message queue with three small threads: one polling the stop
 * flag, one blocked on WaitMessage, and one that ignores stop until released. The tests cover
 * start and restart, time-outs that leave a thread running, and priority requests. They also cover
 * message wake-up and Dispose on a thread that outlived its deadline. Further tests check the
 * queue's capacity, ordering and pollable descriptor.
 */
#include "TThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Generous: the machine running the tests may be busy.
constexpr auto kPatience = 20s;

// A loop that polls the stop flag between short passes, as a port thread
// with nothing to wait on would.
class PollingThread : public TThread {
public:
    std::atomic<int> runs {0};

protected:
    int Run() override
    {
        // Counting runs lets a test see that a second Start ran Run again.
        ++runs;
        while (!StopRequested())
            std::this_thread::sleep_for(1ms);
        return 0;
    }
};

// A loop blocked on its queue until a message or the stop request comes.
class MessageThread : public TThread {
public:
    // Stopping in the destructor ends Run before the mutex and vector it uses are destroyed.
    ~MessageThread() override { StopAndWait(-1); }

    std::vector<int> WaitForMessages(std::size_t count)
    {
        std::unique_lock<std::mutex> hold(lock_);
        // Waits at most kPatience, then returns whatever arrived, so the comparison fails instead
        // of hanging.
        arrived_.wait_for(hold, kPatience, [&] { return received_.size() >= count; });
        return received_;
    }

protected:
    int Run() override
    {
        TThreadMessage message;
        // The loop ends when WaitMessage answers false, which the stop test relies on to end it.
        while (WaitMessage(message, -1)) {
            // Holding the lock while pushing and notifying keeps WaitForMessages from missing an
            // arrival between its check and its wait.
            std::lock_guard<std::mutex> hold(lock_);
            received_.push_back(message.message);
            arrived_.notify_all();
        }
        return 0;
    }

private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<int> received_;
};

// A thread that ignores the stop request until the test lets it go.
class StubbornThread : public TThread {
public:
    std::promise<void> release;

protected:
    int Run() override
    {
        // Blocks until the test sets the promise, whatever stop was requested.
        release.get_future().wait();
        return 0;
    }
};

TEST(Thread, WaitAnswersAtOnceWhenNothingRuns)
{
    PollingThread thread;
    EXPECT_EQ(thread.IsRunning(), 0);
    EXPECT_EQ(thread.Wait(-1), TThread::kNotRunning);
    // Setting a priority with no thread running is refused with 0.
    EXPECT_EQ(thread.SetPriority(TThread::kTimeCritical), 0);

    ASSERT_EQ(thread.Start(), 1);
    EXPECT_EQ(thread.IsRunning(), 1);
    EXPECT_EQ(thread.Start(), 0) << "a running thread is not started twice";
    // 500 ms is ample for the polling loop, which checks the flag every millisecond.
    EXPECT_EQ(thread.StopAndWait(500), TThread::kEnded);
    EXPECT_EQ(thread.IsRunning(), 0);
    EXPECT_EQ(thread.Wait(-1), TThread::kNotRunning);
}

TEST(Thread, StartsAgainAfterItEnded)
{
    PollingThread thread;
    ASSERT_EQ(thread.Start(), 1);
    ASSERT_EQ(thread.StopAndWait(500), TThread::kEnded);
    ASSERT_EQ(thread.Start(), 1);
    EXPECT_EQ(thread.StopRequested(), 0) << "a new start clears the old stop request";
    EXPECT_EQ(thread.StopAndWait(500), TThread::kEnded);
    EXPECT_EQ(thread.runs, 2);
}

TEST(Thread, ATimeOutLeavesTheThreadRunning)
{
    StubbornThread thread;
    ASSERT_EQ(thread.Start(), 1);
    // 20 ms is too short for StubbornThread, so the stop times out while it still runs.
    EXPECT_EQ(thread.StopAndWait(20), TThread::kTimedOut);
    EXPECT_EQ(thread.IsRunning(), 1);
    thread.release.set_value();
    // Released, the thread may be gone before the wait begins.
    const int end = thread.Wait(-1);
    EXPECT_TRUE(end == TThread::kEnded || end == TThread::kNotRunning) << end;
    EXPECT_EQ(thread.IsRunning(), 0);
}

TEST(Thread, PriorityRequestsAreNeverFatal)
{
    PollingThread thread;
    ASSERT_EQ(thread.Start(), 1);
    // Real-time scheduling needs a permission this machine may lack; either
    // way the thread keeps running.
    const int granted = thread.SetPriority(TThread::kTimeCritical);
    EXPECT_TRUE(granted == 0 || granted == 1);
    EXPECT_EQ(thread.IsRunning(), 1);
    EXPECT_EQ(thread.SetPriority(TThread::kNormal), 1);
    EXPECT_EQ(thread.StopAndWait(500), TThread::kEnded);
}

TEST(Thread, APostedMessageWakesABlockedLoopAndAStopEndsIt)
{
    MessageThread thread;
    ASSERT_EQ(thread.Start(), 1);
    std::thread poster([&] {
        thread.PostMessage(7);
        thread.PostMessage(8, 1, 2);
    });
    poster.join();
    // Messages arrive in posting order, 7 before 8, though they were posted from another thread.
    EXPECT_EQ(thread.WaitForMessages(2), (std::vector<int> {7, 8}));
    EXPECT_EQ(thread.StopAndWait(500), TThread::kEnded) << "the stop request wakes the blocked loop";
}

TEST(Thread, DisposeKeepsAThreadThatDidNotEndInTime)
{
    auto* thread = new StubbornThread;
    ASSERT_EQ(thread->Start(), 1);
    std::promise<void>& release = thread->release;
    // Dispose waits only 20 ms here, which StubbornThread outlasts.
    TThread::Dispose(thread, 20);
    // The object is still there for the thread that runs on it.
    release.set_value();
    TThread::Dispose(new PollingThread, 500);
}

TEST(ThreadQueue, KeepsOrderAndRefusesWhenFull)
{
    TThreadQueue queue;
    ASSERT_GE(queue.Descriptor(), 0);
    // Message values carry i and -i so the check below can tell order and field placement apart.
    for (int i = 0; i < TThreadQueue::kCapacity; ++i)
        ASSERT_TRUE(queue.Post({i, i, -i}));
    // One past kCapacity is refused rather than overwriting the oldest.
    EXPECT_FALSE(queue.Post({-1, 0, 0}));
    TThreadMessage message;
    for (int i = 0; i < TThreadQueue::kCapacity; ++i) {
        ASSERT_TRUE(queue.Take(message));
        EXPECT_EQ(message.message, i);
        EXPECT_EQ(message.second, -i);
    }
    EXPECT_FALSE(queue.Take(message));
}

TEST(ThreadQueue, ItsDescriptorJoinsAPollWithOtherDevices)
{
    TThreadQueue queue;
    int device[2];
    ASSERT_EQ(pipe(device), 0);
    pollfd set[2] = {{device[0], POLLIN, 0}, {queue.Descriptor(), POLLIN, 0}};
    EXPECT_EQ(poll(set, 2, 0), 0) << "nothing is ready before a post";

    std::thread poster([&] { queue.Post({42, 0, 0}); });
    // Exactly one descriptor becomes ready, the queue's, since nothing is written to the pipe.
    ASSERT_EQ(poll(set, 2, int(std::chrono::milliseconds(kPatience).count())), 1);
    poster.join();
    EXPECT_TRUE(set[1].revents & POLLIN);
    queue.ClearWake();
    TThreadMessage message;
    ASSERT_TRUE(queue.Take(message));
    EXPECT_EQ(message.message, 42);
    EXPECT_FALSE(queue.WaitReadable(0)) << "taking the readiness back leaves nothing to wake for";
    close(device[0]);
    close(device[1]);
}

}  // namespace
