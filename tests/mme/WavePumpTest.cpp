#include "SoundAnalysis.h"
#include "WavePortFixture.h"

#include <algorithm>
#include <cmath>

namespace {

double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

}  // namespace

class WavePump : public WavePortFixture {
protected:
    TMultiMedia& Running(int playAhead, const char* output = "Card A")
    {
        WriteRegistryInt("MmeOutDelay", playAhead);
        WriteRegistryString("MmeOutPort", output);
        TMultiMedia& p = Make();
        p.Start();
        return p;
    }
    // The sine as the device played it from frame on: 1 kHz at a quarter of
    // full scale, without gap or click.
    void ExpectCleanSine(std::size_t fromFrame, double frequency = 1000.0)
    {
        const std::vector<float> left = PlayedLeft(fromFrame);
        ASSERT_GE(left.size(), 16384u);
        const std::span<const float> heard(left.data(), left.size());
        EXPECT_NEAR(sound::peakFrequency(heard, 44100.0, 100.0, 10000.0), frequency, 1.0);
        EXPECT_NEAR(Db(sound::toneAmplitude(heard, frequency, 44100.0) / 0.25), 0.0, 0.2);
        EXPECT_LT(Db(sound::sineFitResidual(heard, frequency, 44100.0)), -60.0);
        EXPECT_LT(sound::longestSilence(heard, 1e-4), 30u);
    }
};

// At 100 ms the queue settles at 20 blocks, and the long and short blocks
// mix to the device's 220.5 frames per tick.
TEST_F(WavePump, TheQueueConvergesOnThePlayAhead)
{
    TMultiMedia& p = Running(100);
    device.Advance(1000);
    device.longBlocks = device.shortBlocks = 0;
    int lowest = 1000;
    int highest = 0;
    for (int t = 0; t < 2000; ++t) {
        device.Advance(1);
        lowest = std::min(lowest, Queue());
        highest = std::max(highest, Queue());
    }
    EXPECT_GE(lowest, 18);
    EXPECT_LE(highest, 22);
    const double longShare = double(device.longBlocks) / double(device.longBlocks + device.shortBlocks);
    EXPECT_NEAR(longShare, 0.5625, 0.02);
    EXPECT_NEAR(p.GetOutputDelay(), 100, 10);
    EXPECT_EQ(device.PriorityRaises(), 1);
    ExpectCleanSine(std::size_t(1100 * 220.5));
}

TEST_F(WavePump, ChangingThePlayAheadWhileRunningFillsOrSkips)
{
    TMultiMedia& p = Running(100);
    device.Advance(500);
    const int before = p.BlocksWritten();
    p.SetPlayAhead(200);
    EXPECT_EQ(p.SkipCounter(), -20);
    device.Advance(1);
    // Twenty silent blocks, then the tick's own.
    EXPECT_EQ(p.BlocksWritten() - before, 21);
    EXPECT_EQ(p.SkipCounter(), 0);
    device.Advance(500);
    const int settled = p.BlocksWritten();
    p.SetPlayAhead(100);
    EXPECT_EQ(p.SkipCounter(), 20);
    device.Advance(20);
    EXPECT_EQ(p.BlocksWritten(), settled);
    device.Advance(1);
    EXPECT_EQ(p.BlocksWritten(), settled + 1);
}

TEST_F(WavePump, AQueueFarAboveTheTargetSkipsTheTick)
{
    TMultiMedia& p = Running(100);
    device.Advance(200);
    // The device stops playing: the queue grows by one block a tick until it
    // is more than 20 above the target, then the pump waits.
    device.playing = false;
    device.Advance(100);
    EXPECT_EQ(Queue(), 41);
    const int written = p.BlocksWritten();
    device.Advance(10);
    EXPECT_EQ(p.BlocksWritten(), written);
    device.playing = true;
    device.Advance(20);
    EXPECT_GT(p.BlocksWritten(), written);
}

TEST_F(WavePump, RateFactorsPlayTheirMultipleOfTheTone)
{
    for (float factor : {0.5f, 0.75f, 1.5f, 2.0f, 3.0f}) {
        SCOPED_TRACE(factor);
        Destroy();
        device.played.clear();
        TMultiMedia& p = Running(100);
        ensemble.SetRateFactor(factor);
        device.Advance(400);
        EXPECT_GT(p.BlocksWritten(), 400);
        ExpectCleanSine(std::size_t(200 * 220.5), 1000.0 * factor);
    }
}

TEST_F(WavePump, InputReachesThePlugInAndTheMeter)
{
    WriteRegistryString("MmeInPort", "Card B");
    WriteRegistryInt("MmeInDelay", 20);
    TMultiMedia& p = Running(100);
    EXPECT_EQ(p.GetInputChannels(), 2);
    device.Advance(100);
    EXPECT_NEAR(sine.inputPeak.load(), 1.0f, 1e-3);
    EXPECT_NEAR(p.GetInputPeakLeft(), 1.0f / 0.98f, 1e-3);
    EXPECT_GT(p.GetOutputPeakLeft(), 0.24f);
}

TEST_F(WavePump, StopEndsThePortThreadAndStartsAgain)
{
    TMultiMedia& p = Running(100);
    for (int cycle = 0; cycle < 3; ++cycle) {
        device.Advance(50);
        p.Stop();
        EXPECT_FALSE(p.TThread::IsRunning());
        EXPECT_FALSE(device.TimerRunning());
        p.Start();
    }
    device.Advance(300);
    ExpectCleanSine(device.played.size() / 2 - 200 * 220);
}

// The output ring: the pump renders into locked spans, two at the wrap.
TEST_F(WavePump, TheRingPlaysCleanlyAcrossWraps)
{
    for (float factor : {1.0f, 1.5f, 0.75f}) {
        SCOPED_TRACE(factor);
        Destroy();
        device.played.clear();
        device.wrappedLocks = 0;
        TMultiMedia& p = Running(100, "DirectSound: Card A");
        ensemble.SetRateFactor(factor);
        device.Advance(1000);
        EXPECT_GT(device.wrappedLocks, 5);
        EXPECT_GT(p.BlocksWritten(), 1000);
        ExpectCleanSine(std::size_t(100 * 220.5), 1000.0 * factor);
    }
}

// A play-ahead raised while the ring plays still fits in the ring.
TEST_F(WavePump, TheRingHoldsTheLongestPlayAhead)
{
    TMultiMedia& p = Running(50, "DirectSound: Card A");
    device.Advance(100);
    p.SetPlayAhead(400);
    device.Advance(300);
    EXPECT_GE(device.RingAhead(), 79 * 224);
    ExpectCleanSine(device.played.size() / 2 - 100 * 220);
}

// A stall that lets the ring's queue fall more than 20 blocks below the
// target must not leave the output silent.
TEST_F(WavePump, TheRingRecoversFromAStall)
{
    TMultiMedia& p = Running(200, "DirectSound: Card A");
    device.Advance(200);
    device.Advance(30, true);
    const std::size_t resumed = device.played.size() / 2;
    device.Advance(300);
    EXPECT_GT(p.BlocksWritten(), 400);
    ExpectCleanSine(resumed + 50 * 220);
}

// The device goes away under the playing port: at the GUI's next call the
// port goes down once (the plug-in suspended, which ends its notes) and says
// so once; each call after tries the device again while it fails to open,
// and the first that opens it plays the sine again. Stopped while away, the
// port gives its suspend back.
TEST_F(WavePump, ADeviceThatWentAwayIsSaidOnceAndPlaysAgainOnceItOpens)
{
    TMultiMedia& p = Running(100);
    device.Advance(200);
    device.GoAway();
    device.failingOutputs = {0};
    const int suspends = sine.suspends.load();
    WaveGuiPoll();
    EXPECT_TRUE(p.Away());
    EXPECT_EQ(sine.suspends.load(), suspends + 1) << "the plug-in was not suspended: its notes still sound";
    EXPECT_FALSE(device.TimerRunning());
    EXPECT_EQ(ensemble.suspends.load(), 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0],
        "The sound card has gone away: MME: Card A (gone for the test). Its sound comes back once it is there again.");
    device.calls.clear();
    for (int poll = 0; poll < 3; ++poll)
        WaveGuiPoll();
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "OpenOutput 0"), 3);
    EXPECT_TRUE(p.Away());
    device.failingOutputs.clear();
    WaveGuiPoll();
    EXPECT_FALSE(p.Away());
    EXPECT_TRUE(device.TimerRunning());
    EXPECT_EQ(ensemble.suspends.load(), 0);
    const std::size_t from = device.played.size() / 2;
    device.Advance(600);
    ExpectCleanSine(from + std::size_t(100 * 220.5));
    EXPECT_EQ(Messages().size(), 1u);

    device.GoAway();
    device.failingOutputs = {0};
    WaveGuiPoll();
    ASSERT_TRUE(p.Away());
    p.Stop();
    EXPECT_FALSE(p.Away());
    EXPECT_EQ(ensemble.suspends.load(), 0);
}
