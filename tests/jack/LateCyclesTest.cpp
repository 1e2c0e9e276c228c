#include "LateCycles.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A 10 ms period at 48 kHz: far from the times the cases take, so that a
// loaded machine, whose threads' own clocks run on while it stalls them,
// does not move a case across it.
constexpr jack_nframes_t kFrames = 480;
constexpr jack_nframes_t kRate = 48000;

// Works for length of the calling thread's own processor time: a loaded
// machine, or another test's real-time thread on the same core, may stretch
// it on the clock, but cannot make it less of the thread's own work.
void Spin(std::chrono::nanoseconds length)
{
    const auto end = latecycles::ThreadTime() + length;
    while (latecycles::ThreadTime() < end) { }
}

bool OnCpu(int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
}

// Late cycles that one callback on its own thread adds to the count.
template <typename Body> long LateCyclesOf(Body body)
{
    long added = 0;
    std::thread([&] {
        const long before = latecycles::Count();
        {
            const latecycles::Timed timed(kFrames, kRate);
            body();
        }
        added = latecycles::Count() - before;
    }).join();
    return added;
}

TEST(LateCycles, ACallbackThatWorksOrWaitsPastItsPeriodIsLateAndOneWithinItIsNot)
{
    EXPECT_EQ(LateCyclesOf([] { Spin(100us); }), 0);
    EXPECT_EQ(LateCyclesOf([] { Spin(30ms); }), 1) << "working past the period";
    EXPECT_EQ(LateCyclesOf([] { std::this_thread::sleep_for(30ms); }), 1) << "waiting past the period";
}

// A real-time thread of another program that takes the callback's core for
// three periods makes the callback end late on the clock, but none of that
// time was the callback's own.
TEST(LateCycles, TimeThatAnotherThreadTookTheCoreFromTheCallbackIsNotItsOwn)
{
    const int cpu = sched_getcpu();
    // The callback wakes the neighbour through an event counter, whose
    // write never waits: a lock that both shared (as a semaphore's may be)
    // could make the callback wait of its own accord.
    const int go = eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(go, 0);
    const auto release = [go] {
        const std::uint64_t one = 1;
        return write(go, &one, sizeof one) == sizeof one;
    };
    std::atomic<bool> ready {false};
    std::atomic<bool> realTime {false};
    std::thread neighbour([&] {
        sched_param param {};
        param.sched_priority = 10;
        realTime = OnCpu(cpu) && pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
        ready = true;
        std::uint64_t woken = 0;
        [[maybe_unused]] const ssize_t got = read(go, &woken, sizeof woken);
        if (realTime)
            Spin(30ms);
    });
    while (!ready)
        std::this_thread::yield();
    if (!realTime) {
        release();
        neighbour.join();
        close(go);
        GTEST_SKIP() << "this process may not run a thread at real-time priority";
    }
    long added = 0;
    std::chrono::nanoseconds wall {};
    std::thread([&] {
        ASSERT_TRUE(OnCpu(cpu));
        const long before = latecycles::Count();
        const auto start = std::chrono::steady_clock::now();
        {
            const latecycles::Timed timed(kFrames, kRate);
            // The neighbour wakes on this core and outranks the callback at once.
            release();
        }
        wall = std::chrono::steady_clock::now() - start;
        added = latecycles::Count() - before;
    }).join();
    neighbour.join();
    close(go);
    ASSERT_GT(wall, 10ms) << "the neighbour did not take the core";
    EXPECT_EQ(added, 0);
}

}  // namespace
