/*
 * Puts a port on a thread of its own that renders 64-frame blocks while it is open, the way a
 * driver callback would. Meanwhile the test thread suspends, resumes, reads the meters and stops
 * the port, so these calls race with the block rendering.
 */
#include "PortFixture.h"
#include "TThread.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// A device whose own thread asks for a block whenever it is open, as a sound
// card's callback would. Pause and close return only once that thread is out
// of the block, as a driver's do.
class ThreadedPort : public TNoAudio {
public:
    explicit ThreadedPort(IAudioEnsemble* ensemble) : TNoAudio(ensemble), device_(*this) { }
    // The render thread is stopped before any member it uses is destroyed.
    ~ThreadedPort() noexcept(false) override { device_.StopAndWait(-1); }

    int GetPortType() override { return kAsioPort; }
    std::atomic<long> blocks {0};

protected:
    void OpenAndStart() override { device_.Start(); }
    void StopAndClose() override { device_.StopAndWait(-1); }
    void Pause() override { device_.StopAndWait(-1); }
    void Continue() override { device_.Start(); }
    float GetOutputPeak(TPeak& peak) override
    {
        float lowest, highest;
        peak.Take(lowest, highest);
        // The peak is tracked in 16-bit units; dividing by 32768 brings it back to the plug-in's
        // float scale.
        return highest / 32768.0f;
    }
    // Only the left output is metered, scaled by 32767 to the units that GetOutputPeak divides
    // out.
    void WriteOutputFrame(TFrameState& state) override { outputPeaks_[0].Track(*state.pairs[0].left * 32767.0f); }

private:
    class Device : public TThread {
    public:
        explicit Device(ThreadedPort& port) : port_(port) { }

    protected:
        int Run() override
        {
            while (!StopRequested()) {
                port_.ProcessBlock(64);
                ++port_.blocks;
            }
            return 0;
        }

    private:
        ThreadedPort& port_;
    };

    Device device_;
};

class DeviceThread : public PortFixture {
protected:
    // Lets the device render a few blocks more.
    void LetItRender(ThreadedPort& port)
    {
        // Waits for three further blocks; this spins for ever if the device thread is not
        // rendering.
        const long seen = port.blocks;
        while (port.blocks < seen + 3)
            std::this_thread::yield();
    }
};

TEST_F(DeviceThread, SuspendResumeAndMetersWhileBlocksRender)
{
    auto port = std::make_unique<ThreadedPort>(&ensemble);
    port->Start();
    LetItRender(*port);
    float loudest = 0.0f;
    for (int round = 0; round < 50; ++round) {
        port->Suspend();
        port->Suspend();
        port->Resume();
        // The inner resume has only lowered the nesting, so the port is still suspended once.
        EXPECT_EQ(ensemble.suspends, 1);
        port->Resume();
        LetItRender(*port);
        loudest = std::max(loudest, port->GetOutputPeakLeft());
        // Read while blocks render, the frame index always lies within a 64-frame block.
        EXPECT_LE(port->GetFrameIndex(), 63);
        EXPECT_GT(port->GetSamplePosition(), 0u);
    }
    port->Stop();
    const int processed = plugIn.processCalls;
    EXPECT_GT(processed, 0);
    EXPECT_NEAR(loudest, TTracePlugIn::kLevel, 1e-3);
}

TEST_F(DeviceThread, StopWhileTheDeviceRendersNeverProcessesASuspendedPlugIn)
{
    // Fifty fresh ports are started and stopped while their threads render, to give the race
    // between Stop and a running block many chances to occur.
    for (int round = 0; round < 50; ++round) {
        auto port = std::make_unique<ThreadedPort>(&ensemble);
        port->Start();
        LetItRender(*port);
        port->Stop();
    }
}

}  // namespace
