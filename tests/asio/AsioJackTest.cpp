#include "AsioDriver.h"
#include "AsioGuiUntil.h"
#include "AsioRoutingModel.h"
#include "IASIO.h"
#include "JackServer.h"
#include "LateCycles.h"
#include "Paced.h"
#include "PortFixture.h"
#include "SoundAnalysis.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <thread>

namespace {

// The plug-in as a 1 kHz sine of amplitude 0.5 at the rate the port sets;
// it may be told to take a while over each block.
class SinePlugIn : public IAudioPlugIn {
public:
    void SetEventFrame(int) override { }
    void FlushEvents() override { }
    void Process(float**, float** outputs, int frames) override
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(busy.load());
        while (std::chrono::steady_clock::now() < end) { }
        const double step = 2 * M_PI * 1000.0 / rate_.load();
        for (int f = 0; f < frames; ++f) {
            outputs[0][f] += float(0.5 * std::sin(phase_));
            outputs[1][f] += float(0.5 * std::sin(phase_));
            phase_ = std::fmod(phase_ + step, 2 * M_PI);
        }
    }
    void EndBlock() override { }
    void SetSampleRate(float rate) override { rate_.store(rate); }
    void Suspend() override { }
    void Resume() override { }

    std::atomic<int> busy {0};

private:
    std::atomic<float> rate_ {44100.0f};
    double phase_ = 0.0;
};

class AsioJack : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        if (!JackServer::Installed())
            GTEST_SKIP() << "jackd is not installed (Debian package jackd2)";
        server = std::make_unique<JackServer>(44100, 256);
        ASSERT_TRUE(server->Running()) << server->Log();
        // "JACK default" is the test's own server.
        server->BeTheDefault();
        lateBefore = latecycles::Count();
        ensemble.plugIn = &sine;
        asio::UseLibrary(nullptr);
        ForgetAsioProbe();
        SetAsioGuiPoster([](int) {});
    }
    void TearDown() override
    {
        if (port)
            port->Destroy();
        port = nullptr;
        recorder.reset();
        second.reset();
        server.reset();
        SetAsioGuiPoster(nullptr);
        EXPECT_EQ(LateCyclesOfOurs(latecycles::Count() - lateBefore - retaken), "");
        PortFixture::TearDown();
    }

    void Make()
    {
        port = NewASIO(&ensemble);
        for (int channel = 1; channel <= 2; ++channel) {
            port->EnableOutputChannel(channel);
            port->EnableInputChannel(channel);
        }
    }
    template <class Condition> bool Until(Condition condition, int milliseconds = 10000)
    {
        return AsioGuiUntil(condition, std::chrono::milliseconds(milliseconds));
    }
    // Records a second of our outputs and measures it: 1 kHz at its level,
    // no gap, no click. A server that dropped a cycle on a loaded machine
    // spoils the take: it is taken again as often as the job allows.
    void ExpectSine(JackServer& on, const char* context)
    {
        SCOPED_TRACE(context);
        EXPECT_EQ(Paced([&](int) { return Take([&] { return SineFailure(on); }); }), "");
    }
    // A take fails on a late cycle of ours as on what it heard. The machine
    // itself stalls a real-time thread now and then for a few hundred
    // microseconds, more than the shortest periods, and the thread's own
    // clock counts that time as its own: a stall recurs in no second take,
    // where a cycle made late by our code recurs in every one. The late
    // cycles of a take taken again are that take's, not the test's.
    std::string Take(const std::function<std::string()>& measure)
    {
        const long before = latecycles::Count();
        std::string failure = measure();
        const long late = latecycles::Count() - before;
        const std::string ours = LateCyclesOfOurs(late);
        if (!ours.empty())
            failure += (failure.empty() ? "" : "; ") + ours;
        if (!failure.empty())
            retaken += late;
        return failure;
    }
    std::string SineFailure(JackServer& on)
    {
        recorder = std::make_unique<JackRecorder>(on, "standhost:out_1", "standhost:out_2");
        if (!recorder->Ready())
            return "the recorder did not open";
        const int rate = recorder->Rate();
        if (!Until([&] { return recorder->Recorded() >= rate; }))
            return "a second was not recorded in time";
        const std::vector<float> x = recorder->Left();
        const std::vector<float> tail(x.begin() + rate / 4, x.end());
        const double cents = sound::cents(sound::peakFrequency(tail, rate, 500, 2000), 1000.0);
        const double rms = sound::rms(tail);
        const std::vector<double> levels = sound::envelope(tail, 64);
        const double lowest = levels.empty() ? 0.0 : *std::min_element(levels.begin(), levels.end());
        const auto jump = sound::largestJump(tail);
        std::ostringstream failure;
        if (std::fabs(cents) > 5.0)
            failure << "pitch " << cents << " cents off; ";
        if (std::fabs(rms - 0.5 / std::sqrt(2.0)) > 0.02)
            failure << "level " << rms << " rms; ";
        if (lowest <= 0.2)
            failure << "a gap (lowest level " << lowest << "); ";
        if (jump.size >= 0.1)
            failure << "a click of " << jump.size << "; ";
        if (!failure.str().empty())
            failure << on.Xruns(recorder->Xruns());
        return failure.str();
    }

    SinePlugIn sine;
    std::unique_ptr<JackServer> server;
    std::unique_ptr<JackServer> second;
    std::unique_ptr<JackRecorder> recorder;
    IASIO* port = nullptr;
    long lateBefore = 0;
    long retaken = 0;
};

}  // namespace

TEST_F(AsioJack, PlaysTheEngineOnThePlaybackPortsAndKeepsSettingsUntilExit)
{
    EXPECT_EQ(IsAsioAvailable(), 1);
    Make();
    ASSERT_EQ(port->GetDriverName(0), TStr("JACK default"));
    port->Start();
    EXPECT_EQ(port->GetBufferSize(), 256);
    EXPECT_EQ(port->GetOutputChannels(), 2);
    EXPECT_EQ(ReadRegistryInt("JACK default BufferSize", -9), 0);
    ExpectSine(*server, "at 256");
    EXPECT_TRUE(Until([&] { return recorder->Connected("standhost:out_1", "system:playback_1"); }));
    EXPECT_TRUE(Until([&] { return recorder->Connected("standhost:out_2", "system:playback_2"); }));
    EXPECT_TRUE(Until([&] { return recorder->Connected("system:capture_1", "standhost:in_1"); }));
    EXPECT_EQ(
        asio::Library().ControlPanel(), "JACK server \"" + server->Name() + "\": 44100 Hz, 256 frames per period.")
        << "the control panel names the server that \"default\" is";
    recorder.reset();
    port->Destroy();
    port = nullptr;
    EXPECT_EQ(ReadRegistryInt("JACK default BufferSize", -9), 256);
    EXPECT_TRUE(msgbox::Recorded().empty());
}

// A block that takes the plug-in longer than the server's period makes a
// late cycle of ours, counted while the program plays on.
TEST_F(AsioJack, ACycleLongerThanThePeriodIsCountedLate)
{
    Make();
    port->Start();
    const long before = latecycles::Count();
    sine.busy = 2 * 1000000 * 256 / 44100;
    EXPECT_TRUE(Until([&] { return latecycles::Count() >= before + 3; }));
    sine.busy = 0;
    port->Stop();
    lateBefore = latecycles::Count();
}

TEST_F(AsioJack, ANewPeriodReopensTheDriverAtThatSize)
{
    Make();
    port->Start();
    ASSERT_EQ(server->Tool("jack_bufsize 512"), 0);
    ASSERT_TRUE(Until([&] { return port->GetBufferSize() == 512; }));
    ExpectSine(*server, "at 512");
}

// A recorder the user connected to our outputs goes on hearing us after the
// ports are made again: by the server's new period or by a size chosen in
// the dialog.
TEST_F(AsioJack, AResetKeepsTheConnectionsTheUserMade)
{
    struct Case {
        const char* what;
        std::function<void()> reset;
        int frames;
    };
    const Case cases[] = {
        {"jack_bufsize", [&] { ASSERT_EQ(server->Tool("jack_bufsize 512"), 0); }, 512},
        {"the dialog's size", [&] { port->SetBufferSize(128); }, 128},
    };
    Make();
    port->Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder = std::make_unique<JackRecorder>(*server, "standhost:out_1", "standhost:out_2");
        ASSERT_TRUE(recorder->Ready());
        ASSERT_TRUE(Until([&] { return recorder->Recorded() > 0; }));
        c.reset();
        ASSERT_TRUE(Until([&] { return port->GetBufferSize() == c.frames; }));
        EXPECT_TRUE(Until([&] { return recorder->Connected("standhost:out_1", "q9-test-recorder:in_l"); }));
        EXPECT_TRUE(recorder->Connected("standhost:out_2", "q9-test-recorder:in_r"));
        EXPECT_TRUE(recorder->Connected("standhost:out_1", "system:playback_1"));
        // What the recorder hears from half a second after the reset on.
        const int from = recorder->Recorded() + 22050;
        ASSERT_TRUE(Until([&] { return recorder->Recorded() >= from + 22050; }));
        const std::vector<float> x = recorder->Left();
        const std::vector<float> heard(x.begin() + from, x.end());
        EXPECT_NEAR(sound::cents(sound::peakFrequency(heard, 44100, 500, 2000), 1000.0), 0.0, 5.0);
        EXPECT_GT(sound::rms(heard), 0.25);
        recorder.reset();
    }
}

TEST_F(AsioJack, ASmallerBufferPlaysWithinThePeriodAndAnOddOneThroughTheFifo)
{
    Make();
    port->Start();
    for (int frames : {64, 96}) {
        port->SetBufferSize(frames);
        ExpectSine(*server, frames == 64 ? "64 of 256" : "96 of 256");
        recorder.reset();
    }
}

// Whatever period the server runs at, from its start or changed while
// playing, is the buffer size the port plays at: the tone comes out at its
// pitch and level. A loaded machine drops cycles at the shortest periods,
// so gaps are not asked about here, and the pitch is the one inside each
// cycle: a cycle dropped between two others pulls a spectral peak off by
// several cents, where a wrong rate is a hundred or more.
TEST_F(AsioJack, EveryPeriodOfTheServerPlaysAtItsPitch)
{
    struct Case {
        int period;
        int changedTo;  // by jack_bufsize while playing, or 0
    };
    for (Case c : {Case {16, 0}, Case {64, 0}, Case {1000, 0}, Case {8192, 0}, Case {256, 1000}}) {
        const int frames = c.changedTo ? c.changedTo : c.period;
        SCOPED_TRACE(testing::Message() << "period " << c.period << " then " << c.changedTo);
        if (port)
            port->Destroy();
        port = nullptr;
        recorder.reset();
        // One server at a time: JACK's registry holds only a few.
        server.reset();
        server = std::make_unique<JackServer>(44100, c.period);
        if (!server->Running())
            GTEST_SKIP() << "jackd did not come up at period " << c.period;
        setenv("JACK_DEFAULT_SERVER", server->Name().c_str(), 1);
        // Each server's period is the preferred size, not the last one kept.
        WriteRegistryInt("JACK default BufferSize", 0);
        Make();
        port->Start();
        if (c.changedTo)
            ASSERT_EQ(server->Tool("jack_bufsize " + std::to_string(c.changedTo)), 0);
        ASSERT_TRUE(Until([&] { return port->GetBufferSize() == frames; }))
            << port->GetBufferSize() << (msgbox::Recorded().empty() ? "" : msgbox::Recorded().back().text);
        // What is measured here is the play at the settled size, in its
        // takes: not the cycles of the start, which first touch the port's
        // buffers.
        EXPECT_EQ(Paced([&](int) {
            return Take([&]() -> std::string {
                recorder = std::make_unique<JackRecorder>(*server, "standhost:out_1", "standhost:out_2");
                if (!recorder->Ready())
                    return "the recorder did not open";
                // Half a second, from the first cycle that starts a quarter
                // second after the port's first two buffers; the shortest
                // periods run slower than real time on a loaded machine.
                const int skipped = (11025 + 3 * frames - 1) / frames * frames;
                if (!Until([&] { return recorder->Recorded() >= skipped + 22050; }, 60000))
                    return std::to_string(recorder->Recorded()) + " frames recorded";
                const std::vector<float> x = recorder->Left();
                const std::vector<float> tail(x.begin() + skipped, x.end());
                const double cents =
                    sound::cents(sound::sineFrequencyInBlocks(tail, std::size_t(frames), 44100), 1000.0);
                const double rms = sound::rms(tail);
                std::ostringstream failure;
                if (std::fabs(cents) > 5.0)
                    failure << "pitch " << cents << " cents off; ";
                if (rms <= 0.25)
                    failure << "level " << rms << " rms; ";
                if (!failure.str().empty())
                    failure << server->Xruns(recorder->Xruns());
                return failure.str();
            });
        }),
            "");
        EXPECT_TRUE(msgbox::Recorded().empty());
        // The takes have counted ours; the next server's start is not ours.
        lateBefore = latecycles::Count();
        retaken = 0;
    }
}

TEST_F(AsioJack, SwitchingServersOfOtherRatesKeepsThePitch)
{
    second = std::make_unique<JackServer>(48000, 256);
    ASSERT_TRUE(second->Running()) << second->Log();
    WriteRegistryString("ASIO JackServers", second->Name().c_str());
    Make();
    ASSERT_EQ(port->GetDriverCount(), 2);
    port->Start();
    EXPECT_EQ(ensemble.sampleRate, 44100.0f);
    port->SetDriver(1);
    EXPECT_EQ(ensemble.sampleRate, 48000.0f);
    ExpectSine(*second, "at 48000");
    recorder.reset();
    port->SetDriver(0);
    EXPECT_EQ(ensemble.sampleRate, 44100.0f);
    ExpectSine(*server, "back at 44100");
}

TEST_F(AsioJack, AKilledServerIsReportedAtTheReload)
{
    Make();
    port->Start();
    server->Kill();
    ASSERT_TRUE(Until([&] { return !msgbox::Recorded().empty(); }));
    EXPECT_EQ(msgbox::Recorded().front().text, "Hardware not present or available.");
    port->Destroy();
    port = nullptr;
}

// A server that comes back under its name is taken up again by itself: the
// reset's reload is tried until the server answers, and its absence was
// told once.
// The port plays again once its server is back, whether it waited for it,
// or the user chose the driver again (the menu, the dialog) while the server
// was still away.
TEST_F(AsioJack, AServerStartedAgainPlaysAgain)
{
    for (bool chosenWhileAway : {false, true}) {
        SCOPED_TRACE(chosenWhileAway ? "chosen again while away" : "waited for");
        msgbox::ClearRecorded();
        Make();
        port->Start();
        ASSERT_TRUE(Until([&] { return port->GetBufferSize() == 256; }));
        server->Kill();
        ASSERT_TRUE(Until([&] { return !msgbox::Recorded().empty(); }));
        if (chosenWhileAway)
            port->SetDriver(0);
        server->StartAgain(44100, 256);
        ASSERT_TRUE(server->Running());
        ASSERT_TRUE(Until([&] { return server->Tool("sh -c 'jack_lsp | grep -qx standhost:out_1'") == 0; }, 20000));
        ExpectSine(*server, "after the server started again");
        // The absence is told once, and once more for the user's choice
        // that could not load; the tries after it are silent.
        EXPECT_EQ(msgbox::Recorded().size(), chosenWhileAway ? 2u : 1u);
        recorder.reset();
        port->Destroy();
        port = nullptr;
    }
}

TEST_F(AsioJack, RoutingMovesOurPortsToOtherPlaybackPortsAndCancelMovesThemBack)
{
    server.reset();
    server = std::make_unique<JackServer>(44100, 256, std::vector<std::string> {"-P", "4", "-C", "4"});
    ASSERT_TRUE(server->Running()) << server->Log();
    server->BeTheDefault();
    Make();
    port->Start();
    EXPECT_EQ(port->GetOutputChannels(), 4);
    JackRecorder probe(*server, "system:capture_1", "system:capture_2");
    ASSERT_TRUE(probe.Ready());
    // Another client learns of our new ports through the server's
    // notifications, a moment after they are connected.
    auto connected = [&](const char* ours, const char* theirs) {
        return Until([&] { return probe.Connected(ours, theirs); }, 5000);
    };
    {
        TAsioRoutingModel dialog(*port);
        ASSERT_EQ(dialog.outputs.entries[0].size(), 5u);
        EXPECT_EQ(dialog.outputs.entries[0][3], TStr("system:playback_4"));
        dialog.ChooseOutput(0, 3);
        EXPECT_TRUE(connected("standhost:out_1", "system:playback_4"));
        EXPECT_FALSE(probe.Connected("standhost:out_1", "system:playback_1"));
        dialog.ChooseOutput(1, 3);
        EXPECT_EQ(dialog.outputs.selected[0], 4) << "host output 1 turned Off";
        // Our ports follow the driver's buffers: the one routed output is
        // out_1, its padding partner out_2 on the highest free channel.
        EXPECT_TRUE(connected("standhost:out_1", "system:playback_4"));
        EXPECT_TRUE(connected("standhost:out_2", "system:playback_3"));
    }
    EXPECT_TRUE(connected("standhost:out_1", "system:playback_1"));
    EXPECT_TRUE(connected("standhost:out_2", "system:playback_2"));
}
