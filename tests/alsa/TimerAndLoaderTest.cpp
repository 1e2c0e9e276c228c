#include "DirectSound.h"
#include "MediaTimer.h"
#include "MessageSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Ticks {
    static constexpr int kMost = 64;
    Clock::time_point at[kMost];
    std::atomic<int> count {0};
    // The tick that stalls for eight periods; none when negative.
    int stallAt = 2;

    static void Tick(void* context)
    {
        Ticks& ticks = *static_cast<Ticks*>(context);
        const int n = ticks.count.load();
        if (n >= kMost)
            return;
        ticks.at[n] = Clock::now();
        ticks.count.store(n + 1);
        if (n == ticks.stallAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
};

}  // namespace

// After a stall the timer carries on one period later; it does not catch
// up with a burst of the ticks it missed. Kill returns with the thread gone.
TEST(MediaTimer, NoBurstAfterAStallAndKillJoins)
{
    Ticks ticks;
    wave::MediaTimer timer;
    ASSERT_TRUE(timer.Start(5, Ticks::Tick, &ticks));
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (ticks.count.load() < 8 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    timer.Kill();
    const int counted = ticks.count.load();
    ASSERT_GE(counted, 8);
    // Missed ticks caught up would come all at once after the stall; here
    // they come a period apart (later still on a loaded machine).
    EXPECT_GE(ticks.at[7] - ticks.at[3], std::chrono::milliseconds(12));
    // A second timer's ticks mark the periods in which the first one would
    // have ticked again, had Kill left its thread running.
    Ticks witness;
    witness.stallAt = -1;
    wave::MediaTimer second;
    ASSERT_TRUE(second.Start(5, Ticks::Tick, &witness));
    while (witness.count.load() < 6 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    second.Kill();
    EXPECT_GE(witness.count.load(), 6);
    EXPECT_EQ(ticks.count.load(), counted);
}

// The ring's loader can be made to fail as on a system without the sound
// system or without the ring library; each notice shows once.
TEST(RingLoader, SimulatedFailuresShowTheirNoticeOnce)
{
    msgbox::Use(msgbox::Backend::Record);
    msgbox::ClearRecorded();
    struct Case {
        const char* simulated;
        int loaded;
    } cases[] = {{"nosystem", 0}, {"nosystem", 0}, {"nolibrary", 0}, {"incomplete", 0}, {"", 1}};
    for (const Case& c : cases) {
        setenv("Q9_RING_LOAD", c.simulated, 1);
        EXPECT_EQ(LoadDirectSound(wave::Alsa()), c.loaded) << c.simulated;
    }
    unsetenv("Q9_RING_LOAD");
    const std::vector<msgbox::Shown> shown = msgbox::Recorded();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text.rfind("No DirectSound found on your system.", 0), 0u);
    EXPECT_EQ(shown[1].text, "forgeds.dll is missing. Please install this version again.");
}
