/*
 * Tests an audio port driving the host's wrapper plug-in, which forwards to a plug-in that traces
 * every dispatcher call, event and processed block. The fixture loads the traced plug-in, makes
 * the wrapper the ensemble's plug-in, and marks how many calls bring-up made, so tests inspect
 * only later calls. A small song queues notes at chosen frames to check where events land inside a
 * block.
 */
#include "AudioPortFactory.h"
#include "HostRig.h"
#include "PortFixture.h"
#include "TPortPlugIn.h"
#include "VstOpcodes.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The document's plug-in is the host's wrapper over the trace plug-in.
class PortOverWrapper : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        ASSERT_TRUE(host.plug && host.plug->IsLoaded());
        ensemble.plugIn = &wrapper;
        // Calls made while loading stay in the trace, and the mark lets CallsSinceSetUp skip them.
        mark_ = host.trace.calls().size();
    }
    // The dispatcher calls since the test began, bring-up left out.
    std::vector<TraceCall> CallsSinceSetUp() const
    {
        const std::vector<TraceCall> calls = host.trace.calls();
        return std::vector<TraceCall>(calls.begin() + long(mark_), calls.end());
    }

    TracedHost host;
    TPortPlugIn wrapper {host.plug};

private:
    std::size_t mark_ = 0;
};

TEST_F(PortOverWrapper, AnUnknownStoredPortStartsSilentlyAndIsKept)
{
    // An unknown stored name yields the silent port with no message, and the name stays stored.
    WriteRegistryString("AudioPort", "Bogus");
    IAudioInOut* port = CreateAudioPort(kSilentPort, &ensemble);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetPortType(), kSilentPort);
    EXPECT_TRUE(msgbox::Recorded().empty());

    // Starting the silent port sets the rate to 44100 and switches the plug-in on, exactly two
    // calls, but renders no blocks.
    port->Start();
    const std::vector<TraceCall> calls = CallsSinceSetUp();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, effSetSampleRate);
    EXPECT_EQ(calls[0].opt, 44100.0f);
    EXPECT_EQ(calls[1].opcode, effMainsChanged);
    EXPECT_EQ(calls[1].value, 1);

    port->Stop();
    port->Destroy();
    EXPECT_EQ(host.trace.counts().processedFrames, 0) << "the silent port renders no block";
    EXPECT_EQ(host.trace.counts().blocks, 0);
    EXPECT_EQ(Stored("AudioPort"), "Bogus");
    EXPECT_EQ(Stored("AudioRunning"), "No");
}

TEST_F(PortOverWrapper, BlocksReachThePlugInOnlyWhileRunning)
{
    auto port = std::make_unique<TTestPort>(&ensemble, &trace);
    // Before Start, 256 frames in blocks of 64 never reach the plug-in and the output stays zero.
    port->Run(256, 64);
    EXPECT_EQ(host.trace.counts().blocks, 0);
    EXPECT_EQ(host.trace.counts().processedFrames, 0);
    EXPECT_TRUE(std::all_of(port->Left().begin(), port->Left().end(), [](float s) { return s == 0.0f; }));

    port->Start();
    port->ForgetOutput();
    port->Run(256, 64);
    // After Start the same 256 frames in blocks of 64 give 4 blocks and 256 frames, with every
    // sample at the trace level on both channels.
    EXPECT_EQ(host.trace.counts().blocks, 4) << "events are handed over once per block, also when there are none";
    EXPECT_EQ(host.trace.counts().processedFrames, 256);
    EXPECT_TRUE(std::all_of(port->Left().begin(), port->Left().end(), [](float s) { return s == kTraceOutputLevel; }));
    EXPECT_TRUE(
        std::all_of(port->Right().begin(), port->Right().end(), [](float s) { return s == kTraceOutputLevel; }));
    port->Stop();
}

// A song whose events are due at every frame and which plays a note at every
// fiftieth frame of a block.
class EveryFiftiethFrame : public IAudioSongPlayer {
public:
    EveryFiftiethFrame(IAudioInOut* port, IVSTPlug* plug) : port_(port), plug_(plug) { }
    float NextEventTime() override { return 0.0f; }
    void Tick() override
    {
        if (port_->GetFrameIndex() % 50 == 0)
            plug_->QueueMidiEvent(1, 0, 60, 100);
    }
    void Stop() override { }
    void Locate(int) override { }

private:
    IAudioInOut* port_;
    IVSTPlug* plug_;
};

TEST_F(PortOverWrapper, SongEventsSitAtTheirFrameInTheBlock)
{
    auto port = std::make_unique<TTestPort>(&ensemble, &trace);
    EveryFiftiethFrame song(port.get(), host.plug);
    ensemble.player = &song;
    ensemble.playing = 1;
    port->Start();
    port->Run(2 * 128, 128);

    std::vector<std::pair<int, int>> placed;
    for (const TraceEvent& event : host.trace.events())
        placed.push_back({event.block, event.frame});
    // Two blocks of 128 frames get notes at frames 0, 50 and 100 of each; block 1 repeats them, so
    // the frame index restarts with each block.
    EXPECT_EQ(placed, (std::vector<std::pair<int, int>> {{0, 0}, {0, 50}, {0, 100}, {1, 0}, {1, 50}, {1, 100}}));
    port->Stop();
}

}  // namespace
