/*
 * Drives a test audio port through the fixture's ensemble, call trace and trace plug-in, and
 * checks what reaches the device buffers, the plug-in and the stored settings. Run feeds whole
 * blocks to the port: silence while it is stopped, and one flush, process and end per block while
 * it is running. Start, Stop, Suspend, Resume and rate changes are checked by the exact order of
 * the calls they leave in the shared trace. The song-clock cases connect a player to the ensemble
 * and find the frame of its first tick. The remaining cases cover clamping setters, external sync,
 * destruction and the debug-build thread check.
 */
#include "PortFixture.h"

#include "AudioPortFactory.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// std::all_of is true for an empty range, so tests that need frames to exist check the size as
// well.
bool AllEqual(const std::vector<float>& samples, float value)
{
    return std::all_of(samples.begin(), samples.end(), [&](float s) { return s == value; });
}

// Members are initialised in declaration order, so the port exists before `port` is bound to it;
// declaring `port` above `held` would dereference an empty pointer.
class PortModel : public PortFixture {
protected:
    // Held by pointer: a port's destructor may raise, a fixture's may not.
    std::unique_ptr<TTestPort> held = std::make_unique<TTestPort>(&ensemble, &trace);
    TTestPort& port = *held;
};

TEST_F(PortModel, ABlockWhileNotRunningSendsSilenceAndLeavesThePlugInAlone)
{
    // Run(total, block) hands the port `total` frames in pieces of `block`; here that is three
    // blocks of 100.
    port.Run(300, 100);
    EXPECT_EQ(port.Left().size(), 300u) << "the device still receives its frames";
    EXPECT_TRUE(AllEqual(port.Left(), 0.0f));
    EXPECT_TRUE(AllEqual(port.Right(), 0.0f));
    EXPECT_EQ(plugIn.processCalls, 0);
    EXPECT_EQ(plugIn.flushes, 0);
    EXPECT_EQ(port.GetSamplePosition(), 0u);

    port.Start();
    port.Stop();
    // Clears the output captured so far, so that the checks below judge only the next Run.
    port.ForgetOutput();
    port.Run(300, 100);
    EXPECT_TRUE(AllEqual(port.Left(), 0.0f));
    EXPECT_EQ(plugIn.processCalls, 0);
    EXPECT_EQ(port.GetSamplePosition(), 0u);
}

TEST_F(PortModel, ARunningBlockFlushesProcessesAndEndsOncePerBlock)
{
    port.Start();
    // 512 frames in 128-frame blocks gives four blocks, so each plug-in counter below reads 4.
    port.Run(512, 128);
    EXPECT_EQ(plugIn.processCalls, 4);
    EXPECT_EQ(plugIn.flushes, 4);
    EXPECT_EQ(plugIn.endBlocks, 4);
    EXPECT_EQ(plugIn.eventFrames, 0) << "no event frames are set while no MIDI file plays";
    EXPECT_EQ(port.Left().size(), 512u);
    EXPECT_TRUE(AllEqual(port.Left(), TTracePlugIn::kLevel)) << "the plug-in adds into cleared buffers";
    EXPECT_TRUE(AllEqual(port.Right(), TTracePlugIn::kLevel));
    EXPECT_EQ(port.GetSamplePosition(), 512u);
    // The frame index is that of the last frame of the last block: 128 - 1.
    EXPECT_EQ(port.GetFrameIndex(), 127);

    // The meters read and reset, in 16-bit units as the converters track them.
    EXPECT_NEAR(port.GetOutputPeakLeft(), TTracePlugIn::kLevel, 1e-3);
    // The first read has reset the meter, so a second read with no block in between gives zero.
    EXPECT_EQ(port.GetOutputPeakLeft(), 0.0f);
}

TEST_F(PortModel, ABlockLargerThanTheBuffersIsRenderedInSlices)
{
    port.Start();
    // 25000 frames come through in three process calls, and every frame is still rendered once.
    port.RenderBlock(25000);
    EXPECT_EQ(plugIn.processCalls, 3);
    EXPECT_EQ(plugIn.processedFrames, 25000);
    EXPECT_EQ(port.Left().size(), 25000u);
    EXPECT_TRUE(AllEqual(port.Left(), TTracePlugIn::kLevel));
    EXPECT_EQ(port.GetSamplePosition(), 25000u);
}

TEST_F(PortModel, InputFramesReachThePlugInInTheOrderTheConverterMadeThem)
{
    port.EnableInput();
    port.Start();
    port.RenderBlock(64);
    // The input converter in the fixture counts up on the left and down on the right, starting
    // from 1.
    EXPECT_EQ(std::vector<float>(plugIn.firstInputs[0], plugIn.firstInputs[0] + 4), (std::vector<float> {1, 2, 3, 4}));
    EXPECT_EQ(
        std::vector<float>(plugIn.firstInputs[1], plugIn.firstInputs[1] + 4), (std::vector<float> {-1, -2, -3, -4}));
    port.RenderBlock(64);
    // The first block used input frames 1 to 64, so the second one starts at 65.
    EXPECT_EQ(plugIn.firstInputs[0][0], 65.0f);
}

TEST_F(PortModel, StartOpensTheDeviceThenTellsThePlugInItsRateThenResumesIt)
{
    ensemble.sampleRate = 48000.0f;
    port.Start();
    EXPECT_EQ(trace.Calls(),
        (Calls {
            "device OpenAndStart", "document NotifySampleRate", "plug SetSampleRate 48000", "plug MainsChanged 1"}));
    EXPECT_EQ(Stored("AudioRunning"), "Yes");
    EXPECT_TRUE(port.DeviceRunning());
}

TEST_F(PortModel, StartWhileTheDocumentIsSuspendedLeavesTheDevicePaused)
{
    // The document already holds one suspend, so the freshly started device must be paused at
    // once.
    ensemble.suspends = 1;
    port.Start();
    EXPECT_EQ(trace.Only("device"), (Calls {"device OpenAndStart", "device Pause"}));
    EXPECT_EQ(Stored("AudioRunning"), "No");
    EXPECT_FALSE(port.DeviceRunning());
}

TEST_F(PortModel, SuspendsNestAndOnlyTheLastResumeContinues)
{
    port.Start();
    trace.Clear();
    port.Suspend();
    port.Suspend();
    port.Resume();
    // Only the first of the nested suspends pauses anything, and the first resume only lowers the
    // count.
    EXPECT_EQ(trace.Calls(), (Calls {"device Pause", "plug MainsChanged 0"}));
    EXPECT_EQ(Stored("AudioRunning"), "No");
    port.Run(128, 128);
    EXPECT_EQ(plugIn.processCalls, 0) << "still paused after one of two resumes";

    port.Resume();
    EXPECT_EQ(trace.Calls(), (Calls {"device Pause", "plug MainsChanged 0", "device Continue", "plug MainsChanged 1"}));
    EXPECT_EQ(Stored("AudioRunning"), "Yes");
    EXPECT_EQ(ensemble.suspends, 0);
    port.Run(128, 128);
    EXPECT_EQ(plugIn.processCalls, 1);
}

TEST_F(PortModel, RestartPausesAndContinuesOnce)
{
    port.Start();
    trace.Clear();
    port.Restart();
    EXPECT_EQ(trace.Only("device"), (Calls {"device Pause", "device Continue"}));
}

// Stop suspends the plug-in before it touches the device; a paused device
// other than the wave port's is continued so that it is open when it closes.
TEST_F(PortModel, StopSuspendsThePlugInFirstAndClosesTheDevice)
{
    struct Case {
        int type;
        bool suspended;
        Calls calls;
    };
    // Only a suspended ASIO port gets a Continue before StopAndClose; a suspended wave port is
    // closed as it is.
    const Case cases[] = {
        {kWavePort, false, {"plug MainsChanged 0", "device StopAndClose"}},
        {kAsioPort, false, {"plug MainsChanged 0", "device StopAndClose"}},
        {kWavePort, true, {"plug MainsChanged 0", "device StopAndClose"}},
        {kAsioPort, true, {"plug MainsChanged 0", "device Continue", "device StopAndClose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.suspended ? " suspended" : ""));
        TTestPort typed(&ensemble, &trace, c.type);
        typed.Start();
        if (c.suspended)
            typed.Suspend();
        trace.Clear();
        typed.Stop();
        EXPECT_EQ(trace.Calls(), c.calls);
        EXPECT_EQ(Stored("AudioRunning"), "No");
        typed.ForgetOutput();
        typed.Run(64, 64);
        EXPECT_TRUE(AllEqual(typed.Left(), 0.0f));
        // Balances this case's suspend so that the shared ensemble starts the next case with a
        // count of zero.
        if (c.suspended)
            typed.Resume();
    }
}

class SongClock : public PortModel {
protected:
    void SetUp() override
    {
        PortModel::SetUp();
        ensemble.player = &player;
        ensemble.playing = 1;
        player.port = &port;
    }
    // The frame of the first tick of a player whose event lies at clock.
    long FirstTickAt(float clock, int frames)
    {
        player.next = clock;
        player.step = 1e9;
        port.Run(frames, 512);
        return player.tickFrames.empty() ? -1 : player.tickFrames.front();
    }

    TDuePlayer player;
};

TEST_F(SongClock, RunsFortyEightClocksPerSecondAtTheDefaultTempoFromTheFirstBlock)
{
    // No tempo was ever set and no rate change came: Start alone tunes it.
    port.Start();
    // At 48 clocks per second, clock 48 falls one second in: the last frame of the first 44100,
    // within 2.
    EXPECT_NEAR(FirstTickAt(48.0f, 50000), 44099, 2);
}

TEST_F(SongClock, FollowsTheDevicesRateAndTheTempo)
{
    ensemble.sampleRate = 48000.0f;
    port.Start();
    port.SetTempo(240.0f);
    EXPECT_EQ(port.GetTempo(), 240);
    // At 240 the clock runs twice as fast, so clock 48 comes after half a second at 48000: frame
    // 23999.
    EXPECT_NEAR(FirstTickAt(48.0f, 30000), 23999, 2);
    // A song's tempo from its microseconds per beat reads as the song's.
    port.SetTempo(60000000.0f / 666667.0f);
    EXPECT_EQ(port.GetTempo(), 90);
}

TEST_F(SongClock, APlayerDueAtEveryFrameIsTickedOncePerFrame)
{
    port.Start();
    port.Run(1000, 256);
    EXPECT_EQ(player.ticks, 1000);
    EXPECT_EQ(plugIn.eventFrames, 1000);
    EXPECT_EQ(plugIn.lastEventFrame, 1000 - 3 * 256 - 1);
    EXPECT_EQ(plugIn.processCalls, 4);
}

TEST_F(SongClock, NothingIsTickedWhileNoFileIsPlayingButEveryBlockTakesThePlayersRequests)
{
    ensemble.playing = 0;
    port.Start();
    port.Run(1000, 256);
    EXPECT_EQ(player.ticks, 0);
    EXPECT_EQ(plugIn.eventFrames, 0);
    EXPECT_EQ(player.blocks, 4);
}

TEST_F(SongClock, LocateRewindsTheClockAndThePlayer)
{
    port.Start();
    port.Run(44100, 512);
    port.Locate(0);
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(player.located, 0);
    EXPECT_EQ(port.GetSongPosition(), -1.0f);
    player.tickFrames.clear();
    // Counted from the 44100 frames already played, clock 24 falls half a second later, at 44100 +
    // 22049.
    EXPECT_NEAR(FirstTickAt(24.0f, 30000), 44100 + 22049, 2);
}

TEST_F(SongClock, ARateChangeRetunesTheClockWhileThePortIsSuspended)
{
    TTraceTimeInfo clock(&trace);
    ensemble.clock = &clock;
    port.Start();
    ensemble.ConnectRateFactor(&port);
    trace.Clear();
    // With a factor of 2 the clock steps per device frame at 88200 frames a second, so clock 48
    // lands near 88199, while the plug-in and the clock were told 44100.
    ensemble.SetRateFactor(2.0f);
    EXPECT_EQ(trace.Calls(),
        (Calls {"device Pause", "plug MainsChanged 0", "device UpdateBlockSize", "device SelectConverters",
            "plug SetSampleRate 44100", "clock SetSampleRate 44100", "device Continue", "plug MainsChanged 1"}))
        << "the plug-in and the clock hear the plain rate, not the factor";
    EXPECT_NEAR(FirstTickAt(48.0f, 100000), 88199, 3);
}

TEST_F(SongClock, NoRateAtAllRunsTheClockAt44100)
{
    port.Start();
    // A rate of zero falls back to 44100, so the first tick keeps the one-second timing.
    ensemble.sampleRate = 0.0f;
    port.SampleRateChanged();
    EXPECT_NEAR(FirstTickAt(48.0f, 50000), 44099, 2);
}

TEST_F(PortModel, SettersKeepTheirValuesInRange)
{
    // Zero and negative rates are replaced by 400; 25 and 3200 are kept as given.
    const std::pair<int, int> controlRates[] = {{0, 400}, {-5, 400}, {25, 25}, {3200, 3200}};
    for (auto [given, kept] : controlRates) {
        port.SetControlRate(given);
        EXPECT_EQ(port.GetControlRate(), kept) << given;
    }
    port.SetMaxUsage(-1);
    EXPECT_EQ(port.GetMaxUsage(), 0);
    EXPECT_EQ(port.GetUsage(), 0.0f);
    EXPECT_EQ(port.IsOverloaded(), 0);
    EXPECT_EQ(port.IsRunning(), 0);
}

TEST_F(PortModel, ExternalSyncMovesTheClockToTheNextPosition)
{
    port.SetExternalSync(1);
    EXPECT_EQ(port.GetExternalSync(), 1);
    port.AdvanceClock();
    port.AdvanceClock();
    EXPECT_EQ(port.GetSongPosition(), 2.0f);
}

using PortDestruction = PortFixture;

TEST_F(PortDestruction, WritesMaxUsageMarksTheAudioStoppedAndStoresTheType)
{
    // Constructing a port registers it as the current one, and Destroy clears that again.
    auto* port = new TTestPort(&ensemble, &trace, kWavePort);
    EXPECT_EQ(GetCurrentAudioPort(), port);
    ensemble.ConnectRateFactor(port);
    port->SetMaxUsage(37);
    port->Destroy();
    EXPECT_EQ(GetCurrentAudioPort(), nullptr);
    EXPECT_EQ(ensemble.connected, nullptr);
    EXPECT_EQ(ReadRegistryInt("MaxUsage", -1), 37);
    EXPECT_EQ(Stored("AudioRunning"), "No");
    EXPECT_EQ(Stored("AudioPort"), "MultiMedia");
}

TEST_F(PortModel, TheProtocolRefusesADriverThreadInDebugBuilds)
{
    // The threadsafe style runs the death test in a freshly started process, which is needed once
    // a test starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEBUG_DEATH(std::thread([&] { port.Suspend(); }).join(), "GUI thread");
}

}  // namespace
