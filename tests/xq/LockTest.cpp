/*
 * Tests TLock, a reentrant lock whose live instances are counted by TLock::Living, with TLockHold
 * as its scoped holder. Creating twice counts once, destroying an uncreated lock changes nothing,
 * and entering an uncreated lock ends the process.
 */
#include "TLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(Lock, CreateIsIdempotentAndDestroyOfNothingIsHarmless)
{
    const int before = TLock::Living();
    TLock lock;
    EXPECT_FALSE(lock.IsCreated());
    lock.Destroy();
    EXPECT_EQ(TLock::Living(), before);
    ASSERT_TRUE(lock.Create());
    ASSERT_TRUE(lock.Create());
    EXPECT_EQ(TLock::Living(), before + 1);
    lock.Destroy();
    EXPECT_EQ(TLock::Living(), before);
}

// The holder may enter again, and no two threads are ever inside at once.
TEST(Lock, ReentrantAndExclusive)
{
    TLock lock;
    ASSERT_TRUE(lock.Create());
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                TLockHold outer(lock);
                TLockHold inner(lock);
                ++counter;
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Four threads each add 10000 increments while holding the lock twice over. A single lost
    // update would show below 40000.
    EXPECT_EQ(counter, 40000);
}

TEST(LockDeathTest, EnteringALockWithoutItsMutexNeverRunsUnguarded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TLock lock;
    EXPECT_DEATH(lock.Enter(), "lock without its mutex");
}

}  // namespace
