// The sound-card port on a desktop's sound server: a user-level PipeWire
// daemon of the test's own, reached through ALSA's pipewire and pulse
// plug-ins, and ALSA's jack plug-in beside them with no JACK server
// running, as a desktop's configuration lists them all.
#include "AlsaHome.h"
#include "PipeWireServer.h"
#include "PortFixture.h"
#include "SoundAnalysis.h"
#include "TMultiMedia.h"
#include "TSinePlugIn.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <thread>

namespace {

class SoundServer : public PortFixture {
protected:
    void SetUp() override
    {
        if (!PipeWireServer::Installed())
            GTEST_SKIP() << "PipeWire is not installed";
        PortFixture::SetUp();
        ensemble.plugIn = &sine;
        server = std::make_unique<PipeWireServer>();
        ASSERT_TRUE(server->Running()) << server->Log();
        server->BeTheDefault();
        // JACK's server is one that never runs.
        setenv("JACK_DEFAULT_SERVER", ("q9-none-" + std::to_string(getpid())).c_str(), 1);
        home.Use("pcm.!default { type pipewire hint { show on description \"PipeWire\" } }\n"
                 "pcm.pulse { type pulse hint { show on description \"PulseAudio\" } }\n"
                 "pcm.jack { type jack playback_ports { 0 system:playback_1 1 system:playback_2 } "
                 "hint { show on description \"JACK\" } }\n"
                 "pcm.q9jack { type plug slave.pcm \"jack\" hint { show on description \"JACK, converted\" } }\n");
    }
    void TearDown() override
    {
        unsetenv("JACK_DEFAULT_SERVER");
        PortFixture::TearDown();
    }

    std::vector<std::string> Outputs(IMultiMedia& port) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < port.GetOutPortCount(); ++i)
            names.push_back(port.GetOutPortName(i).Text());
        return names;
    }

    // What is wrong with a second of the sine as the sink plays it, half a
    // second after its first sound (the server matches the stream's rate to
    // its clock meanwhile); empty when nothing is. A short play-ahead may
    // leave gaps on a loaded machine, never a wrong pitch: the pitch is
    // measured between them.
    std::string SineFailure(const PipeWireRecorder& recorder) const
    {
        const std::vector<float> heard = recorder.Sound(0.5, 1.0);
        if (heard.empty())
            return "no sound for a second and a half within 20 s";
        std::ostringstream failure;
        if (const double pitch = sound::sineFrequencyInBlocks(heard, 1024, server->Rate());
            std::fabs(pitch - 1000.0) > 1.0)
            failure << "the sine at " << pitch << " Hz; ";
        if (const double level = sound::rms(heard); level < 0.1)
            failure << "the sine at " << level << " rms; ";
        return failure.str();
    }

    // Runs the GUI's calls that the port posts, as the host's loop does, until
    // done holds.
    bool PollUntil(const std::function<bool()>& done) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            WaveGuiPoll();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    }

    AlsaHome home;
    TSinePlugIn sine {1000.0, 0.25f};
    std::unique_ptr<PipeWireServer> server;
};

// The list holds what can play, and says nothing while it is made: the
// JACK devices are judged without a server being asked (which would have
// JACK print that none runs), and PulseAudio's plug-in, which cannot be
// mapped, is no entry of the output ring.
TEST_F(SoundServer, ListingSaysNothingAndOffersWhatCanPlay)
{
    ::testing::internal::CaptureStderr();
    IMultiMedia* port = NewMultiMedia(&ensemble, wave::Alsa());
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::vector<std::string> outputs = Outputs(*port);
    port->Destroy();
    EXPECT_EQ(said, "");
    const std::vector<std::string> expected = {
        "None", "MME: default", "MME: pulse", "MME: q9jack", "DirectSound: default", "DirectSound: q9jack"};
    EXPECT_EQ(outputs, expected);
}

// Every entry plays the sine at its pitch at the dialog's shortest and
// longest play-ahead, heard where the server's sink plays it.
TEST_F(SoundServer, EveryEntryPlaysAtTheShortestAndTheLongestPlayAhead)
{
    for (const char* entry : {"MME: default", "MME: pulse", "DirectSound: default"})
        for (const int playAhead : {TMultiMedia::kFewestMilliseconds, TMultiMedia::kMostMilliseconds}) {
            SCOPED_TRACE(std::string(entry) + " at " + std::to_string(playAhead) + " ms");
            WriteRegistryString("MmeOutPort", entry);
            WriteRegistryInt("MmeOutDelay", playAhead);
            PipeWireRecorder recorder(*server);
            ASSERT_TRUE(recorder.Ready());
            IMultiMedia* port = NewMultiMedia(&ensemble, wave::Alsa());
            ensemble.connected = port;
            port->Start();
            EXPECT_EQ(SineFailure(recorder), "");
            port->Stop();
            port->Destroy();
        }
}

// The server killed under the playing port and started again a moment
// later: the port goes down once and says so once, and the sine plays
// again, on the written output as on the ring.
TEST_F(SoundServer, EachOutputComesBackAfterTheServerRestarts)
{
    for (const char* entry : {"MME: default", "DirectSound: default"}) {
        SCOPED_TRACE(entry);
        msgbox::ClearRecorded();
        WriteRegistryString("MmeOutPort", entry);
        WriteRegistryInt("MmeOutDelay", 100);
        auto* port = dynamic_cast<TMultiMedia*>(NewMultiMedia(&ensemble, wave::Alsa()));
        ensemble.connected = port;
        port->Start();
        EXPECT_EQ(SineFailure(PipeWireRecorder(*server)), "");
        server->Kill();
        EXPECT_TRUE(PollUntil([&] { return port->Away(); }));
        server->StartAgain();
        ASSERT_TRUE(server->Running()) << server->Log();
        EXPECT_TRUE(PollUntil([&] { return !port->Away(); }));
        EXPECT_EQ(SineFailure(PipeWireRecorder(*server)), "");
        port->Stop();
        port->Destroy();
        const std::vector<msgbox::Shown> shown = msgbox::Recorded();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text.rfind("The sound card has gone away: " + std::string(entry), 0), 0u) << shown[0].text;
    }
}

}  // namespace
