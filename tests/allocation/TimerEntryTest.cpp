// The host's timer and idle entries, made where memory has run out: the user
// is told, and the program goes on without the entry.
#include "CountingAllocator.h"
#include "LoftRig.h"
#include "MessageSink.h"
#include "TTimerDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

int Count(void* calls)
{
    ++*static_cast<int*>(calls);
    return 1;
}

// Runs add with the next allocation failing; answers the messages shown.
std::vector<msgbox::Shown> ShownWhenOutOfMemory(const std::function<void()>& add)
{
    msgbox::Use(msgbox::Backend::Record);
    msgbox::ClearRecorded();
    allocation::failAfter(0);
    EXPECT_NO_THROW(add());
    EXPECT_TRUE(allocation::failed());
    allocation::failAfter(-1);
    return msgbox::Recorded();
}

TEST(Allocation, ATimerOrIdleEntryWithoutMemoryIsReported)
{
    FakeClock clock;
    TTimerDialog timers {std::make_unique<FakeTimerSource>(clock)};
    int calls = 0;
    auto shown = ShownWhenOutOfMemory([&] { timers.AddTimer(50, Count, &calls); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Out of Memory !!!");
    EXPECT_EQ(timers.Count(), 0);
    clock.Message(50);
    EXPECT_EQ(calls, 0);

    TestApp app;
    shown = ShownWhenOutOfMemory([&] { app.AddIdle(Count, &calls); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Out of Memory !!!");
}

}  // namespace
