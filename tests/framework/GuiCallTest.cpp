// The test framework first: the X headers define names such as None.
#include <gtest/gtest.h>

#include "Application.h"
#include "GuiCall.h"
#include "XTestDisplay.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<int> calls {0};
std::thread::id caller;
std::chrono::steady_clock::time_point calledAt;

void Count()
{
    caller = std::this_thread::get_id();
    calledAt = std::chrono::steady_clock::now();
    ++calls;
}

framework::GuiCall count(&Count);

// A driver's thread asks for a call a delay from now: the loop makes it on
// the GUI thread, no earlier; a burst of asks before the loop takes them
// is one call.
TEST(GuiCall, PostsFromAnotherThreadRunOnTheGuiThreadAfterTheirDelay)
{
    ASSERT_TRUE(framework::OpenDisplay());
    calls = 0;
    const auto asked = std::chrono::steady_clock::now();
    std::thread([] {
        for (int i = 0; i < 1000; ++i)
            count.Post(i == 500 ? 200 : 0);
    }).join();
    ASSERT_TRUE(xtest::PumpUntil([] { return calls >= 1; }));
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_GE(calledAt - asked, std::chrono::milliseconds(200));
    xtest::Pump(0.3);
    EXPECT_EQ(calls.load(), 1);

    // Again after the first was taken.
    const int before = calls;
    std::thread([] { count.Post(0); }).join();
    EXPECT_TRUE(xtest::PumpUntil([&] { return calls > before; }));
}

}  // namespace
