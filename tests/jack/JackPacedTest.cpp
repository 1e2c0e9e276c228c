#include "JackServer.h"
#include "PortFixture.h"
#include "SoundAnalysis.h"
#include "TMultiMedia.h"
#include "TSinePlugIn.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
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
        if (!jack.Ready())
            GTEST_SKIP() << "jackd with its dummy driver does not start here";
        std::string pattern = (std::filesystem::temp_directory_path() / "q9-jack-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        std::ofstream rc(home_ / ".asoundrc");
        // The jack PCM takes floats only: plug converts in front of it.
        rc << "pcm.q9jackout { type jack playback_ports { 0 system:playback_1 1 system:playback_2 } }\n"
           << "pcm.q9jackplug { type plug slave.pcm q9jackout }\n"
           << "pcm.q9paced { type file slave.pcm q9jackplug file \"" << (home_ / "cap.raw").string()
           << "\" format raw hint { show on description \"paced\" } }\n";
        rc.close();
        oldHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", home_.c_str(), 1);
        // The asoundrc is the whole configuration: only these devices exist.
        setenv("ALSA_CONFIG_PATH", (home_ / ".asoundrc").c_str(), 1);
        snd_config_update_free_global();
        ensemble.plugIn = &sine;
    }
    void TearDown() override
    {
        if (!home_.empty()) {
            setenv("HOME", oldHome_.c_str(), 1);
            unsetenv("ALSA_CONFIG_PATH");
            snd_config_update_free_global();
            std::filesystem::remove_all(home_);
        }
        PortFixture::TearDown();
    }

    std::vector<float> CapturedLeft() const
    {
        std::ifstream in(home_ / "cap.raw", std::ios::binary);
        std::vector<float> left;
        short frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
            left.push_back(float(frame[0]) / 32768.0f);
        const auto first = std::find_if(left.begin(), left.end(), [](float v) { return v != 0.0f; });
        left.erase(left.begin(), first);
        return left;
    }

    JackServer jack;
    TSinePlugIn sine {1000.0, 0.25f};
    std::filesystem::path home_;
    std::string oldHome_;
};

class JackPacedOutput : public JackPaced, public ::testing::WithParamInterface<const char*> { };
INSTANTIATE_TEST_SUITE_P(Outputs, JackPacedOutput, ::testing::Values("MME: q9paced", "DirectSound: q9paced"));

TEST_P(JackPacedOutput, TheQueueHoldsThePlayAheadAndTheSineIsClean)
{
    WriteRegistryString("MmeOutPort", GetParam());
    WriteRegistryInt("MmeOutDelay", 100);
    IMultiMedia* port = NewMultiMedia(&ensemble, wave::Alsa());
    ASSERT_STREQ(port->GetOutPortName(port->GetOutPort()).Text(), GetParam());
    port->Start();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    port->GetOutputDelay();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const int delay = port->GetOutputDelay();
    port->Stop();
    port->Destroy();
    EXPECT_TRUE(msgbox::Recorded().empty());
    // The queue stays near the play-ahead. The dummy driver keeps time by
    // sleeping: on a loaded machine it plays slower than the clock and the
    // queue grows beyond what short blocks can take back.
    EXPECT_GE(delay, 80);
    EXPECT_LE(delay, 180);
    RecordProperty("output_delay_ms", delay);
    const std::vector<float> left = CapturedLeft();
    ASSERT_GE(left.size(), 44100u * 2);
    const std::span<const float> heard(left.data() + 64, left.size() - 128);
    EXPECT_NEAR(sound::peakFrequency(heard, 44100.0, 100.0, 10000.0), 1000.0, 1.0);
    EXPECT_NEAR(Db(sound::toneAmplitude(heard, 1000.0, 44100.0) / 0.25), 0.0, 0.2);
    EXPECT_LT(Db(sound::sineFitResidual(heard, 1000.0, 44100.0)), -60.0);
    EXPECT_LT(sound::longestSilence(heard, 1e-4), 30u);
}
