#include "AlsaHome.h"
#include "JackServer.h"
#include "PortFixture.h"
#include "SoundAnalysis.h"
#include "TMultiMedia.h"
#include "TSinePlugIn.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

}  // namespace

// The sound-card port on a device that keeps real time: ALSA's jack PCM
// into a JACK server on its dummy driver, with a "file" PCM in front that
// keeps what was written.
class JackPaced : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        if (!JackServer::Installed())
            GTEST_SKIP() << "jackd is not installed (Debian package jackd2)";
        ASSERT_TRUE(jack.Running()) << jack.Log();
        jack.BeTheDefault();
        // The jack PCM takes floats only: plug converts in front of it.
        home.Use("pcm.q9jackout { type jack playback_ports { 0 system:playback_1 1 system:playback_2 } }\n"
                 "pcm.q9jackplug { type plug slave.pcm q9jackout }\n"
                 "pcm.q9paced { type file slave.pcm q9jackplug file \"" +
            (home.Folder() / "cap.raw").string() + "\" format raw hint { show on description \"paced\" } }\n");
        ensemble.plugIn = &sine;
    }
    JackServer jack {44100, 256};
    TSinePlugIn sine {1000.0, 0.25f};
    AlsaHome home;
};

class JackPacedOutput : public JackPaced, public ::testing::WithParamInterface<const char*> { };
// Named by the port's kind, the part of the port name before the colon.
INSTANTIATE_TEST_SUITE_P(
    Outputs, JackPacedOutput, ::testing::Values("MME: q9paced", "DirectSound: q9paced"), [](const auto& info) {
        const std::string port = info.param;
        return port.substr(0, port.find(':'));
    });

TEST_P(JackPacedOutput, TheQueueHoldsThePlayAheadAndTheSineIsClean)
{
    WriteRegistryString("MmeOutPort", GetParam());
    WriteRegistryInt("MmeOutDelay", 100);
    IMultiMedia* port = NewMultiMedia(&ensemble, wave::Alsa());
    ASSERT_STREQ(port->GetOutPortName(port->GetOutPort()).Text(), GetParam());
    port->Start();
    // The device keeps real time: what it has been given (16-bit stereo)
    // tells how long the port has played.
    const auto played = [&](double seconds) {
        const auto bytes = std::uintmax_t(44100 * seconds) * 4;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::error_code error;
        while (!(std::filesystem::file_size(home.Folder() / "cap.raw", error) >= bytes && !error) &&
            std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    played(1.0);
    port->GetOutputDelay();
    played(3.0);
    const int delay = port->GetOutputDelay();
    port->Stop();
    port->Destroy();
    EXPECT_TRUE(msgbox::Recorded().empty());
    // The queue stays near the play-ahead (the fake device's test holds it
    // to 20 +- 2 blocks). Here, on a loaded machine, an xrun of the server
    // empties it and long blocks refill it only slowly, and the dummy
    // driver, which keeps time by sleeping, may play slower than the clock
    // and let it grow beyond what short blocks take back.
    EXPECT_GT(delay, 0);
    EXPECT_LE(delay, 180);
    RecordProperty("output_delay_ms", delay);
    const std::vector<float> left = home.CapturedLeft("cap.raw");
    ASSERT_GE(left.size(), 44100u * 2);
    const std::span<const float> heard(left.data() + 64, left.size() - 128);
    EXPECT_NEAR(sound::peakFrequency(heard, 44100.0, 100.0, 10000.0), 1000.0, 1.0);
    EXPECT_NEAR(Db(sound::toneAmplitude(heard, 1000.0, 44100.0) / 0.25), 0.0, 0.2);
    EXPECT_LT(Db(sound::sineFitResidual(heard, 1000.0, 44100.0)), -60.0);
    EXPECT_LT(sound::longestSilence(heard, 1e-4), 30u);
}
