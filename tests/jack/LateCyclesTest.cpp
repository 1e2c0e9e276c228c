#include "LateCycles.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A 1 ms period at 48 kHz.
constexpr jack_nframes_t kFrames = 48;
constexpr jack_nframes_t kRate = 48000;

void Spin(std::chrono::nanoseconds length)
{
    const auto end = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < end) { }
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
    EXPECT_EQ(LateCyclesOf([] { Spin(5ms); }), 1) << "working past the period";
    EXPECT_EQ(LateCyclesOf([] { std::this_thread::sleep_for(5ms); }), 1) << "waiting past the period";
}

// A real-time thread of another program that takes the callback's core for
// five periods makes the callback end late on the clock, but none of that
// time was the callback's own.
TEST(LateCycles, TimeThatAnotherThreadTookTheCoreFromTheCallbackIsNotItsOwn)
{
    const int cpu = sched_getcpu();
    std::binary_semaphore go {0};
    std::atomic<bool> ready {false};
    std::atomic<bool> realTime {false};
    std::thread neighbour([&] {
        sched_param param {};
        param.sched_priority = 10;
        realTime = OnCpu(cpu) && pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
        ready = true;
        go.acquire();
        if (realTime)
            Spin(5ms);
    });
    while (!ready)
        std::this_thread::yield();
    if (!realTime) {
        go.release();
        neighbour.join();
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
            go.release();
        }
        wall = std::chrono::steady_clock::now() - start;
        added = latecycles::Count() - before;
    }).join();
    neighbour.join();
    ASSERT_GT(wall, 1ms) << "the neighbour did not take the core";
    EXPECT_EQ(added, 0);
}

}  // namespace
