/*
 * Checks that a port over a threaded fake driver library keeps processing audio through repeated
 * start, suspend/resume and stop, through driver resets, and through a reset that overlaps a
 * buffer size change. SetUp installs one fake driver with a preferred size of 64 and a poster that
 * drops every post, then creates the port and enables channels 1 and 2 in both directions.
 * TearDown undoes this in reverse order. Plays waits until the plug-in has processed ten more
 * 64-frame blocks than it had when called.
 */
#include "AsioGuiUntil.h"
#include "FakeLibrary.h"
#include "IASIO.h"
#include "PortFixture.h"

#include <chrono>
#include <thread>

namespace {

class AsioThreads : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        library.drivers = {{.name = "Card A", .preferred = 64}};
        library.threaded = true;
        asio::UseLibrary(&library);
        // Posts are discarded. TearDown clears this poster only after the port is destroyed.
        SetAsioGuiPoster([](int) {});
        port = NewASIO(&ensemble);
        for (int channel = 1; channel <= 2; ++channel) {
            port->EnableOutputChannel(channel);
            port->EnableInputChannel(channel);
        }
    }
    void TearDown() override
    {
        // The port goes first, while the fake library and poster are still installed: the reverse
        // of SetUp.
        port->Destroy();
        asio::UseLibrary(nullptr);
        SetAsioGuiPoster(nullptr);
        PortFixture::TearDown();
    }
    // Generous limits for a loaded machine.
    template <class Condition> bool Until(Condition condition)
    {
        return AsioGuiUntil(condition, std::chrono::seconds(20));
    }
    bool Plays()
    {
        const int before = plugIn.processedFrames;
        // The count is taken at the call, so each Plays needs fresh progress. For example, with
        // 1000 frames already processed it waits for 1640.
        return Until([&] { return plugIn.processedFrames >= before + 64 * 10; });
    }

    asio::FakeLibrary library;
    IASIO* port = nullptr;
};

}  // namespace

TEST_F(AsioThreads, StartStopAndResetWhileTheDriverSwitches)
{
    for (int round = 0; round < 5; ++round) {
        port->Start();
        ASSERT_TRUE(Plays()) << round;
        port->Suspend();
        port->Resume();
        ASSERT_TRUE(Plays()) << "after a resume";
        port->Stop();
    }
    port->Start();
    // The fake is armed to reset five switches from now. Two loads of the driver mean the initial
    // load plus the reload after the reset.
    library.resetAfter = library.switches + 5;
    ASSERT_TRUE(Until([&] { return library.Count("Load Card A") == 2 && library.running; }));
    ASSERT_TRUE(Plays()) << "after the reset";
    // Armed three switches ahead, just before the size change, so the reset and the change can
    // overlap.
    library.resetAfter = library.switches + 3;
    port->SetBufferSize(128);
    ASSERT_TRUE(Plays()) << "a reset racing a size change";
}
