// The test framework first: the X headers define names such as None.
#include <gtest/gtest.h>

#include "Application.h"
#include "TestApp.h"
#include "XTestDisplay.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<int> calls {0};
std::thread::id caller;

int Count(void*)
{
    caller = std::this_thread::get_id();
    ++calls;
    return 1;
}

// A port thread may start and stop a software timer; the timer list itself
// is only ever touched on the GUI thread.
TEST(SoftwareTimers, AddAndRemoveFromAnotherThreadRunOnTheGuiThread)
{
    ASSERT_TRUE(framework::OpenDisplay());
    TestApp app;
    std::thread([&] { app.AddTimer(100, Count, nullptr); }).join();
    ASSERT_TRUE(xtest::PumpUntil([] { return calls >= 3; }));
    EXPECT_EQ(caller, std::this_thread::get_id());
    std::thread([&] { app.RemoveTimer(Count, nullptr); }).join();
    ASSERT_TRUE(xtest::PumpUntil([&] { return app.Timers()->Count() == 0; }));
    int stopped = calls;
    xtest::Pump(0.3);
    EXPECT_EQ(calls, stopped);
}

}  // namespace
