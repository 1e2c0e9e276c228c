// The sound-card port through ALSA's jack plug-in behind a plug, as a
// desktop's asoundrc gives it, on a JACK server of the test's own whose
// rate the plug converts to: its sound recorded in the server.
#include "AlsaHome.h"
#include "JackServer.h"
#include "PortFixture.h"
#include "SoundAnalysis.h"
#include "TMultiMedia.h"
#include "TSinePlugIn.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#include <thread>

namespace {

// The server's cycle, a desktop's usual 256 frames at 48 kHz.
constexpr std::size_t kServerPeriod = 256;

class JackPlug : public PortFixture {
protected:
    void SetUp() override
    {
        if (!JackServer::Installed())
            GTEST_SKIP() << "jackd is not installed";
        PortFixture::SetUp();
        ensemble.plugIn = &sine;
        server = std::make_unique<JackServer>(48000, int(kServerPeriod));
        ASSERT_TRUE(server->Running()) << server->Log();
        server->BeTheDefault();
        recorder = std::make_unique<JackRecorder>(*server, "", "");
        ASSERT_TRUE(recorder->Ready());
        home.Use("pcm.q9jack { type plug slave.pcm { type jack playback_ports { 0 \"q9-test-recorder:in_l\" 1 "
                 "\"q9-test-recorder:in_r\" } } hint { show on description \"JACK\" } }\n");
    }
    void TearDown() override
    {
        recorder.reset();
        server.reset();
        unsetenv("JACK_DEFAULT_SERVER");
        PortFixture::TearDown();
    }

    AlsaHome home;
    TSinePlugIn sine {1000.0, 0.25f};
    std::unique_ptr<JackServer> server;
    std::unique_ptr<JackRecorder> recorder;
};

// The dialog's shortest and longest play-ahead both play the sine at its
// pitch, where the device's own choice of period (longer than the whole
// of a short queue) left the shortest silent.
TEST_F(JackPlug, TheShortestAndTheLongestPlayAheadPlay)
{
    for (const int playAhead : {TMultiMedia::kFewestMilliseconds, TMultiMedia::kMostMilliseconds}) {
        SCOPED_TRACE(playAhead);
        WriteRegistryString("MmeOutPort", "q9jack");
        WriteRegistryInt("MmeOutDelay", playAhead);
        IMultiMedia* port = NewMultiMedia(&ensemble, wave::Alsa());
        ensemble.connected = port;
        ASSERT_EQ(port->GetOutPortName(port->GetOutPort()).Text(), std::string("MME: q9jack"));
        const int before = recorder->Recorded();
        port->Start();
        // A second of sound, a quarter second after the first.
        std::vector<float> left;
        std::ptrdiff_t first = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            left = recorder->Left();
            left.erase(left.begin(), left.begin() + std::min<std::ptrdiff_t>(before, std::ptrdiff_t(left.size())));
            first = std::find_if(left.begin(), left.end(), [](float v) { return std::fabs(v) > 1e-3f; }) - left.begin();
        } while (std::ptrdiff_t(left.size()) - first < 60000 && std::chrono::steady_clock::now() < deadline);
        port->Stop();
        port->Destroy();
        ASSERT_GE(std::ptrdiff_t(left.size()) - first, 60000) << "sound heard: " << left.size() - std::size_t(first);
        // Measured inside the server's cycles, from the first whole one a
        // quarter second in: a cycle that a loaded machine made the short
        // queue miss leaves a gap, whose joins would pull a spectral peak
        // off the pitch that every cycle played at.
        const std::size_t start = (std::size_t(first) + 12000) / kServerPeriod * kServerPeriod;
        const std::span<const float> heard = std::span<const float>(left).subspan(start, 48000);
        EXPECT_NEAR(sound::sineFrequencyInBlocks(heard, kServerPeriod, 48000.0), 1000.0, 1.0);
        EXPECT_GT(sound::rms(heard), 0.1);
    }
}

}  // namespace
