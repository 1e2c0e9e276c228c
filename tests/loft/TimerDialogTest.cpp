/*
 * Checks how TTimerDialog runs registered callbacks from one platform timer: each message from the
 * fake source turns elapsed milliseconds into 50 ms ticks and counts each entry's period down,
 * calling the entry when it runs out. Timers holds the fake clock, a dialog whose timer source
 * reads that clock, and a shared log. Entry is the per-callback state handed to Callback as its
 * void pointer. Callback logs the entry's name and the update depth, runs an optional hook and
 * returns the entry's answer, where 0 ends that entry.
 */
#include "LoftRig.h"
#include "MessageSink.h"
#include "TTimerDialog.h"
#include "UpdateBracket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Callbacks log their value and answer what the test says.
struct Entry {
    std::string name;
    std::vector<std::string>* log;
    int answer = 1;
    std::function<void()> during;
    int depthSeen = -1;
};

int Callback(void* value)
{
    // Every registration in this file passes an Entry.
    auto* e = static_cast<Entry*>(value);
    e->log->push_back(e->name);
    e->depthSeen = UpdateDepth();
    if (e->during) {
        e->during();
    }
    return e->answer;
}

struct Timers {
    // Declared before dialog, so the clock outlives the dialog and the source that refers to it.
    FakeClock clock;
    TTimerDialog dialog {std::make_unique<FakeTimerSource>(clock)};
    std::vector<std::string> log;
    Entry Make(const char* name)
    {
        Entry e;
        e.name = name;
        e.log = &log;
        return e;
    }
};

TEST(TimerDialog, PeriodsInFiftyMillisecondTicks)
{
    struct Case {
        int periodMs;
        std::vector<int> afterMs;  // one message after each delay
        int calls;
    };
    // Periods round up to whole ticks: 51 ms is two ticks, so four 50 ms messages give two calls,
    // as 100 ms does. A period of 0 or less runs on every message, whatever the elapsed time.
    const Case cases[] = {
        {5, {50, 50, 50}, 3},  // 5 ms is one tick
        {50, {50, 50}, 2},
        {51, {50, 50, 50, 50}, 2},  // two ticks
        {100, {50, 50, 50, 50}, 2},
        {0, {10, 10, 10}, 3},  // period 0: every message, even without a tick
        {-50, {10, 10}, 2},
        {-100, {10, 10}, 2},
        {100, {170}, 1},  // a stall runs the callback once
        {50, {30, 30}, 1},  // 30 ms gives no tick; the next counts from the older reading
        {50, {30}, 0},
    };
    for (const Case& c : cases) {
        // A fresh dialog and clock for each case.
        Timers t;
        Entry e = t.Make("e");
        t.dialog.AddTimer(c.periodMs, Callback, &e);
        for (int ms : c.afterMs) {
            t.clock.Message(ms);
        }
        EXPECT_EQ(static_cast<int>(t.log.size()), c.calls) << c.periodMs << " ms";
    }
}

TEST(TimerDialog, AStallRestartsTheCountdownAtThePeriod)
{
    Timers t;
    Entry e = t.Make("e");
    t.dialog.AddTimer(100, Callback, &e);  // period 2
    t.clock.Message(170);  // 3 ticks: runs once, countdown back to 2
    t.clock.Message(50);
    EXPECT_EQ(t.log.size(), 1u);
    t.clock.Message(50);
    EXPECT_EQ(t.log.size(), 2u);
}

TEST(TimerDialog, TheFirstEntryStartsThePlatformTimerAndTheLastStopsIt)
{
    Timers t;
    Entry a = t.Make("a");
    Entry b = t.Make("b");
    t.dialog.AddTimer(50, Callback, &a);
    t.dialog.AddTimer(50, Callback, &b);
    EXPECT_EQ(t.clock.starts, 1);
    EXPECT_TRUE(t.clock.running);
    t.dialog.RemoveTimer(Callback, &a);
    EXPECT_TRUE(t.clock.running);
    t.dialog.RemoveTimer(Callback, &b);
    EXPECT_FALSE(t.clock.running);
    // Started again, the clock counts from the new start, not the old one.
    t.clock.now += 10'000;
    t.dialog.AddTimer(100, Callback, &a);
    EXPECT_EQ(t.clock.starts, 2);
    t.clock.Message(50);
    EXPECT_TRUE(t.log.empty());
}

TEST(TimerDialog, RemoveTakesTheFirstOfTwoEqualRegistrations)
{
    Timers t;
    Entry a = t.Make("a");
    t.dialog.AddTimer(50, Callback, &a);
    t.dialog.AddTimer(50, Callback, &a);
    // Of the two equal registrations, the first is removed.
    t.dialog.RemoveTimer(Callback, &a);
    EXPECT_EQ(t.dialog.Count(), 1);
    t.clock.Message(50);
    EXPECT_EQ(t.log.size(), 1u);
    Entry other = t.Make("other");
    t.dialog.RemoveTimer(Callback, &other);  // not registered: nothing changes
    EXPECT_EQ(t.dialog.Count(), 1);
}

TEST(TimerDialog, AnswerZeroEndsOnlyThatEntryAndTheWalkGoesOn)
{
    Timers t;
    Entry a = t.Make("a");
    Entry b = t.Make("b");
    Entry c = t.Make("c");
    b.answer = 0;
    for (Entry* e : {&a, &b, &c}) {
        t.dialog.AddTimer(50, Callback, e);
    }
    t.clock.Message(50);
    t.clock.Message(50);
    // b answers 0 on its first call and is dropped, but c still runs in that walk.
    EXPECT_EQ(t.log, (std::vector<std::string> {"a", "b", "c", "a", "c"}));
    EXPECT_EQ(t.dialog.Count(), 2);
}

TEST(TimerDialog, CallbacksThatAddAndRemoveEntriesDuringTheWalkAreSafe)
{
    Timers t;
    Entry a = t.Make("a");
    Entry b = t.Make("b");
    Entry c = t.Make("c");
    Entry late = t.Make("late");
    // a removes b (not yet served) and itself, and adds a new entry.
    a.during = [&] {
        t.dialog.RemoveTimer(Callback, &b);
        t.dialog.RemoveTimer(Callback, &a);
        t.dialog.AddTimer(0, Callback, &late);
    };
    for (Entry* e : {&a, &b, &c}) {
        t.dialog.AddTimer(50, Callback, e);
    }
    // b, removed before its turn, never runs; late, added mid-walk, waits for the next message.
    t.clock.Message(50);
    EXPECT_EQ(t.log, (std::vector<std::string> {"a", "c"}));
    t.clock.Message(50);
    EXPECT_EQ(t.log, (std::vector<std::string> {"a", "c", "c", "late"}));
    // The two left are c and late.
    EXPECT_EQ(t.dialog.Count(), 2);
}

TEST(TimerDialog, AMessageDuringACallbackOnlyMovesTheClock)
{
    Timers t;
    Entry a = t.Make("a");
    Entry b = t.Make("b");
    // a runs a modal loop: two messages arrive while it is still running.
    a.during = [&] {
        if (t.log.size() == 1) {
            t.clock.Message(50);
            t.clock.Message(50);
        }
    };
    t.dialog.AddTimer(50, Callback, &a);
    t.dialog.AddTimer(50, Callback, &b);
    // The nested messages arrive while a is still running and only advance the clock; b still runs
    // once in the outer walk.
    t.clock.Message(50);
    EXPECT_EQ(t.log, (std::vector<std::string> {"a", "b"}));
    // The ticks of the nested messages went nowhere; the clock moved on.
    t.clock.Message(30);
    EXPECT_EQ(t.log.size(), 2u);
}

TEST(TimerDialog, ABackwardClockCountsAsNoTime)
{
    Timers t;
    Entry a = t.Make("a");
    t.dialog.AddTimer(100, Callback, &a);
    // Moving back 5000 ms gives no ticks and no debt, so two 50 ms messages after it still give
    // one call of the two-tick period.
    t.clock.Message(-5000);
    t.clock.Message(50);
    EXPECT_TRUE(t.log.empty());
    t.clock.Message(50);
    EXPECT_EQ(t.log.size(), 1u);
}

TEST(TimerDialog, CallbacksRunInsideTheUpdateBracket)
{
    Timers t;
    Entry a = t.Make("a");
    t.dialog.AddTimer(50, Callback, &a);
    t.clock.Message(50);
    // Depth 1 inside the callback and back to 0 once the message is done.
    EXPECT_EQ(a.depthSeen, 1);
    EXPECT_EQ(UpdateDepth(), 0);
}

TEST(TimerDialog, NoPlatformTimerIsReportedAndTheEntryStaysListed)
{
    // Clears what earlier tests recorded, so the count below is this test's own.
    msgbox::ClearRecorded();
    Timers t;
    t.clock.available = false;
    Entry a = t.Make("a");
    // With available false Start fails: a fatal message box is recorded, and the entry stays
    // listed.
    t.dialog.AddTimer(50, Callback, &a);
    auto shown = msgbox::Recorded();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "No timer available.");
    EXPECT_EQ(shown[0].caption, "Fatal error");
    EXPECT_EQ(shown[0].kind, 0);
    EXPECT_EQ(t.dialog.Count(), 1);
    EXPECT_FALSE(t.dialog.IsRunning());
}

}  // namespace
