#include "AlsaHome.h"
#include "AudioPortFactory.h"
#include "PortFixture.h"
#include "SoundAnalysis.h"
#include "TMultiMedia.h"
#include "TSinePlugIn.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <thread>

namespace {

double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

using Clock = std::chrono::steady_clock;

// Waits, at most a generous while, until done answers true.
bool WaitUntil(const std::function<bool()>& done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!done() && Clock::now() < deadline)
        std::this_thread::yield();
    return done();
}

// The policy and priority of the process's threads, by the names the
// system lists them under.
std::map<std::string, std::pair<int, int>> ThreadScheduling()
{
    std::map<std::string, std::pair<int, int>> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        const pid_t id = pid_t(std::stol(task.path().filename().string()));
        sched_param param {};
        const int policy = sched_getscheduler(id);
        if (policy >= 0 && sched_getparam(id, &param) == 0)
            threads[name] = {policy, param.sched_priority};
    }
    return threads;
}

// A plug-in whose suspend lasts until the port has rendered two more
// blocks: the timer ticks on between the halt of the processing and its own
// stop, as it does whenever the stopping thread is slow (a loaded machine,
// a sanitizer, a plug-in that takes its time).
class TSlowSuspendSine : public TSinePlugIn {
public:
    using TSinePlugIn::TSinePlugIn;
    void Suspend() override
    {
        if (!port)
            return;
        const int after = port->BlocksWritten() + 2;
        WaitUntil([&] { return port->BlocksWritten() >= after; });
    }

    const TMultiMedia* port = nullptr;
};

}  // namespace

class AlsaCapture : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        ensemble.plugIn = &sine;
        const std::string folder = home.Folder().string();
        // The "file" PCM keeps exactly what was written to it, over a "null"
        // slave that keeps no time; its input side reads a recording.
        home.Use("pcm.q9cap { type file slave.pcm { type null } file \"" + folder + "/q9cap.raw\" infile \"" + folder +
            "/q9rec.raw\" format raw hint { show on description \"capture\" } }\n");
        // Ten seconds of a 1 kHz sine at half scale to record.
        std::ofstream recording(home.Folder() / "q9rec.raw", std::ios::binary);
        for (int i = 0; i < 441000; ++i) {
            const short v = short(16384.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / 44100.0));
            const short frame[2] = {v, v};
            recording.write(reinterpret_cast<const char*>(frame), sizeof frame);
        }
    }

    // Plays the sine for a second through the named output entry, the
    // document at the given rate factor from the start, and answers what the
    // capture file holds from its first sound to its last; rendered is then
    // what the plug-in rendered, in device frames. (Changing the factor while
    // the port runs is the fake device's test: each change reopens the
    // device.)
    std::vector<float> Play(const char* output, float factor = 1.0f)
    {
        WriteRegistryString("MmeOutPort", output);
        WriteRegistryInt("MmeOutDelay", 100);
        ensemble.rateFactor = factor;
        IMultiMedia* port = NewMultiMedia(&ensemble, wave::Alsa());
        ensemble.connected = port;
        sine.port = dynamic_cast<TMultiMedia*>(port);
        const long before = sine.frames.load();
        port->Start();
        const long until = before + long(factor * float(wave::kRate));
        EXPECT_TRUE(WaitUntil([&] { return sine.frames.load() >= until; })) << sine.frames.load() << " frames";
        port->Stop();
        port->Destroy();
        sine.port = nullptr;
        rendered = double(sine.frames.load() - before) / double(factor);
        return home.CapturedLeft("q9cap.raw");
    }

    // The sine at its pitch and level, without a gap or a break; and every
    // frame the plug-in rendered is in it: the silence that the blocks after
    // the halt at the stop carry comes after them all, never in place of one
    // (the first sample of the sine is its zero crossing, as may be its last).
    void ExpectCleanSine(const std::vector<float>& left, double frequency)
    {
        EXPECT_NEAR(double(left.size()), rendered, 4.0) << "frames heard against frames rendered";
        ASSERT_GE(left.size(), 22050u);
        const std::span<const float> heard(left.data() + 64, left.size() - 128);
        EXPECT_NEAR(sound::peakFrequency(heard, 44100.0, 100.0, 10000.0), frequency, 1.0);
        EXPECT_NEAR(Db(sound::toneAmplitude(heard, frequency, 44100.0) / 0.25), 0.0, 0.2);
        EXPECT_LT(Db(sound::sineFitResidual(heard, frequency, 44100.0)), -60.0);
        EXPECT_LT(sound::longestSilence(heard, 1e-4), 30u);
    }

    AlsaHome home;
    TSlowSuspendSine sine {1000.0, 0.25f};
    double rendered = 0.0;
};

TEST_F(AlsaCapture, TheTestDeviceIsListedAndNullIsNot)
{
    const std::vector<std::string> outputs = wave::Alsa().OutputDevices();
    EXPECT_NE(std::find(outputs.begin(), outputs.end(), "q9cap"), outputs.end());
    EXPECT_EQ(std::find(outputs.begin(), outputs.end(), "null"), outputs.end());
    IMultiMedia* port = NewMultiMedia(&ensemble, wave::Alsa());
    std::vector<std::string> names;
    for (int i = 0; i < port->GetOutPortCount(); ++i)
        names.push_back(port->GetOutPortName(i).Text());
    port->Destroy();
    EXPECT_NE(std::find(names.begin(), names.end(), "MME: q9cap"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "DirectSound: q9cap"), names.end());
}

TEST_F(AlsaCapture, WaveOutputCapturesTheSine)
{
    ExpectCleanSine(Play("q9cap"), 1000.0);
}

TEST_F(AlsaCapture, RingOutputCapturesTheSine)
{
    ExpectCleanSine(Play("DirectSound: q9cap"), 1000.0);
}

TEST_F(AlsaCapture, RateFactorsComeOutAtTheirMultiple)
{
    for (float factor : {0.5f, 1.5f}) {
        SCOPED_TRACE(factor);
        ExpectCleanSine(Play("q9cap", factor), 1000.0 * factor);
        ExpectCleanSine(Play("DirectSound: q9cap", factor), 1000.0 * factor);
    }
}

TEST_F(AlsaCapture, TheRecordingReachesThePlugInAndTheMeter)
{
    WriteRegistryString("MmeInPort", "q9cap");
    WriteRegistryInt("MmeInDelay", 20);
    IMultiMedia* port = NewMultiMedia(&ensemble, wave::Alsa());
    port->Start();
    EXPECT_EQ(port->GetInputChannels(), 2);
    EXPECT_TRUE(WaitUntil([&] { return sine.inputPeak.load() >= 0.49f; }));
    const float meter = port->GetInputPeakLeft();
    port->Stop();
    port->Destroy();
    EXPECT_NEAR(sine.inputPeak.load(), 0.5f, 0.01f);
    EXPECT_NEAR(meter, 0.5f / 0.98f, 0.01f);
}

TEST_F(AlsaCapture, ClosedDevicesTakeEveryCall)
{
    wave::IBackend& alsa = wave::Alsa();
    wave::Header header;
    alsa.WriteOutput(&header);
    alsa.ResetOutput();
    alsa.CloseOutput();
    alsa.AddInput(&header);
    alsa.ResetInput();
    alsa.CloseInput();
    alsa.RingUnlock();
    EXPECT_EQ(alsa.RingLock(224).first, nullptr);
    EXPECT_EQ(alsa.RingFramesAhead(), 0);
    EXPECT_EQ(header.done.load(), 1);
    EXPECT_FALSE(alsa.OpenOutput(999, nullptr));
}

// The feeder and the reader move the audio to and from the device at the
// timer's priority: behind the machine's other work, at a short play-ahead,
// a feeder of normal priority leaves the device without sound.
TEST_F(AlsaCapture, TheFeederAndTheReaderRunAtTheTimersPriority)
{
    WriteRegistryString("MmeInPort", "q9cap");
    WriteRegistryString("MmeOutPort", "q9cap");
    WriteRegistryInt("MmeOutDelay", 10);
    IMultiMedia* port = NewMultiMedia(&ensemble, wave::Alsa());
    ensemble.connected = port;
    port->Start();
    const char* names[] = {"q9 wave timer", "q9 wave feeder", "q9 wave reader"};
    std::map<std::string, std::pair<int, int>> threads;
    // The timer raises itself at its first tick, before the first block.
    EXPECT_TRUE(WaitUntil([&] {
        threads = ThreadScheduling();
        return sine.frames.load() > 0 &&
            std::all_of(std::begin(names), std::end(names), [&](const char* name) { return threads.count(name); });
    }));
    threads = ThreadScheduling();
    port->Stop();
    port->Destroy();
    EXPECT_EQ(threads["q9 wave feeder"], threads["q9 wave timer"]);
    EXPECT_EQ(threads["q9 wave reader"], threads["q9 wave timer"]);
    // As root, or with real-time rights, the system grants the priority.
    if (geteuid() == 0) {
        EXPECT_EQ(threads["q9 wave timer"].first, SCHED_FIFO);
    }
}

// The factory makes the sound-card port for type 3 once it is registered,
// and restores it from "AudioPort".
TEST_F(AlsaCapture, TheFactoryMakesTheWavePort)
{
    RegisterWavePort();
    EXPECT_EQ(IsAudioPortAvailable(kWavePort), 1);
    WriteRegistryString("AudioPort", "MultiMedia");
    IAudioInOut* port = CreateAudioPort(kSilentPort, &ensemble);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetPortType(), kWavePort);
    EXPECT_EQ(ensemble.connected, port);
    EXPECT_EQ(port->HasSettingsDialog(), 1);
    port->Destroy();
    EXPECT_EQ(Stored("AudioPort"), "MultiMedia");
    EXPECT_TRUE(msgbox::Recorded().empty());
}
