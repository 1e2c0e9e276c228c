/*
 * These tests drive an ASIO audio port against a fake driver library held by AsioFixture. Each
 * test arranges registry values, driver lists and scripted results on `library`, creates the port
 * with Make, and calls Start, Stop, SetDriver and the like. It then feeds buffer switches through
 * library.Switch and checks output samples, recorded message boxes, counted library calls and
 * registry values; `ensemble` and `plugIn` stand for the host side that receives the sample rate
 * and the render calls. Table-driven tests reset the shared state they touch at the top of each
 * pass, and Destroy ends each port before the next Make.
 */
#include "AsioFixture.h"
#include "AudioPortFactory.h"
#include "CrashMark.h"
#include "Registry.h"
#include "TAudioInOut.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using Driver = asio::FakeLibrary::Driver;

// The stored marker picks the path. A missing value or 0 scans quietly and yields 1. A 1 asks
// whether to retry: No yields 0 and keeps the 1, Yes scans. A 2 neither asks nor scans and yields
// 0. Any scan leaves the marker at 0.
TEST_F(AsioFixture, ProbeRunsOncePerRunGuardedByTheInitMarker)
{
    struct Case {
        int stored;  // "ASIOInit" before, -9: not stored
        int answer;  // to the retry question
        int expected;
        bool asked;
        bool scanned;
    };
    // Traced row: stored 1 with answer Yes asks once, enumerates once, returns 1 and rewrites the
    // marker to 0.
    const Case cases[] = {
        {-9, msgbox::kAnswerNo, 1, false, true},
        {0, msgbox::kAnswerNo, 1, false, true},
        {1, msgbox::kAnswerNo, 0, true, false},
        {1, msgbox::kAnswerYes, 1, true, true},
        {2, msgbox::kAnswerYes, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Without forgetting the earlier probe, the once-per-run result would be reused and no
        // case after the first would probe.
        ForgetAsioProbe();
        msgbox::ClearRecorded();
        library.calls.clear();
        if (c.stored == -9)
            DeleteRegistryValue("ASIOInit");
        else
            WriteRegistryInt("ASIOInit", c.stored);
        msgbox::QueueAnswer(c.answer);
        EXPECT_EQ(IsAsioAvailable(), c.expected);
        EXPECT_EQ(Messages().size(), c.asked ? 1u : 0u);
        EXPECT_EQ(library.Count("Enumerate"), c.scanned ? 1 : 0);
        // The -9 default tells a missing value apart from a stored 0 or 1.
        EXPECT_EQ(ReadRegistryInt("ASIOInit", -9), c.scanned ? 0 : c.stored);
        // The repeat must return the cached result without enumerating again, so the Enumerate
        // count stays as it was.
        EXPECT_EQ(IsAsioAvailable(), c.expected) << "a second probe of the run";
        EXPECT_EQ(library.Count("Enumerate"), c.scanned ? 1 : 0);
    }
    ForgetAsioProbe();
    WriteRegistryInt("ASIOInit", 0);
    // With only these three generic drivers present, the probe finds no usable driver even though
    // the marker allows a scan.
    library.drivers = {{.name = "ASIO DirectX Driver"}, {.name = "ASIO Multimedia Driver"},
        {.name = "ASIO DirectX Full Duplex Driver"}};
    EXPECT_EQ(IsAsioAvailable(), 0) << "only the generic drivers";
}

// Instances started together: another one's mark, set while it probes, is
// no crash; once that process is gone without clearing it, it is.
TEST_F(AsioFixture, AnotherInstancesRunningProbeIsNoCrash)
{
    struct Case {
        const char* what;
        bool ends;
        bool asked;
    };
    const Case cases[] = {
        {"still probing", false, false},
        {"crashed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetAsioProbe();
        msgbox::ClearRecorded();
        WriteRegistryInt("ASIOInit", 0);
        // The pipe makes the parent wait until the child has set its mark, so the probe never runs
        // before the mark exists.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t other = fork();
        ASSERT_GE(other, 0);
        // The child sets the mark and signals. A still-probing child then blocks in pause until it
        // is killed; a crashed one exits at once without clearing the mark.
        if (other == 0) {
            CrashMark("ASIOInit").Set();
            [[maybe_unused]] const ssize_t told = write(ready[1], "x", 1);
            if (!c.ends)
                pause();
            // _exit skips atexit handlers and static destructors, so the forked copy of the test
            // process does not run the test framework's teardown.
            _exit(0);
        }
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
        // Reaping the child first ensures its process is gone when the probe looks at the mark.
        if (c.ends)
            waitpid(other, nullptr, 0);
        msgbox::QueueAnswer(msgbox::kAnswerYes);
        // Both cases yield 1: the live process's mark is ignored, and the dead one's mark prompts
        // a retry that is answered Yes.
        EXPECT_EQ(IsAsioAvailable(), 1);
        EXPECT_EQ(Messages().size(), c.asked ? 1u : 0u);
        if (!c.ends) {
            // The still-probing child is killed only after the checks, so it stays alive during
            // the probe.
            kill(other, SIGKILL);
            waitpid(other, nullptr, 0);
        }
    }
}

// While running, the stored buffer size reads 0 and the clock index -1; only after Destroy are the
// real 256 and 0 written back.
TEST_F(AsioFixture, StartPlaysAfterTwoSilentSwitchesAndKeepsTheRealSettingsUntilExit)
{
    Make();
    port->Start();
    EXPECT_EQ(library.Count("CreateBuffers 4 256"), 1);
    EXPECT_TRUE(library.running);
    EXPECT_EQ(ReadRegistryInt("Card A BufferSize", -9), 0);
    EXPECT_EQ(ReadRegistryInt("Card A ClockIndex", -9), -1);
    EXPECT_EQ(ensemble.sampleRate, 44100.0f);
    // The switches alternate halves 0, 1, 0. The first two come out silent and the third carries
    // the plug-in's level; buffers 2 and 3 are the two outputs.
    for (int s = 0; s < 3; ++s) {
        library.Switch(s & 1);
        const float expected = s < 2 ? 0.0f : TTracePlugIn::kLevel;
        for (int out = 2; out < 4; ++out)
            for (int f : {0, 100, 255})
                EXPECT_EQ(OutputSample(out, s & 1, f), expected) << "switch " << s << " buffer " << out;
    }
    EXPECT_GT(port->GetOutputPeakLeft(), 0.2f);
    port->Stop();
    library.Switch(0);  // late, after the stop: left alone
    Destroy();
    EXPECT_EQ(ReadRegistryInt("Card A BufferSize", -9), 256);
    EXPECT_EQ(ReadRegistryInt("Card A ClockIndex", -9), 0);
    EXPECT_EQ(ReadRegistryInt("ASIO DriverIndex", -9), 0);
}

// Each row stores a size, a clock and the channel of host input 0, then checks what Start actually
// uses.
TEST_F(AsioFixture, StoredSettingsAreReadWithTheirDefaults)
{
    struct Case {
        int storedSize;
        int storedClock;
        int storedInput0;
        int expectedSize;
        long firstInput;  // driver channel of the first input buffer
    };
    const Case cases[] = {
        {0, -1, 0, 256, 0},  // ended while in use: preferred size, default clock
        {512, 0, 1, 512, 1},  // host input 0 on channel 1
        {8, 0, 7, 256, 1},  // too small: preferred; input beyond the driver: off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedSize);
        library.calls.clear();
        WriteRegistryInt("Card A BufferSize", c.storedSize);
        WriteRegistryInt("Card A ClockIndex", c.storedClock);
        WriteRegistryInt("Card A InputChannel 0", c.storedInput0);
        WriteRegistryInt("ASIO DriverIndex", 9);  // beyond the drivers: the first
        Make();
        port->Start();
        // Stored driver index 9 exceeds the driver list, so driver 0 is chosen.
        EXPECT_EQ(port->GetDriver(), 0);
        EXPECT_EQ(port->GetBufferSize(), c.expectedSize);
        EXPECT_EQ(port->GetClockSource(), 0);
        ASSERT_EQ(library.buffers.size(), 4u);
        EXPECT_EQ(library.buffers[0].channelNum, c.firstInput);
        Destroy();
    }
}

// With input 1 disabled and output 0 moved to channel 7, the buffers still come in pairs. Input 0
// stays on channel 0 and the gap is padded with channel 7, the highest channel; the outputs land
// on channels 7 and 1.
TEST_F(AsioFixture, BuffersComeInPairsPaddedWithTheHighestFreeChannel)
{
    library.drivers = {{.name = "Eight", .inputs = 8, .outputs = 8}, {.name = "Mono", .inputs = 1, .outputs = 1}};
    Make();
    TAsioRouting routing = port->GetRouting();
    routing.inputActive[1] = 0;
    routing.inputMap[1] = -1;
    routing.outputMap[0] = 7;
    port->SetRouting(routing);
    port->Start();
    ASSERT_EQ(library.buffers.size(), 4u);
    EXPECT_EQ(library.buffers[0].channelNum, 0);
    EXPECT_EQ(library.buffers[1].channelNum, 7) << "input padding";
    EXPECT_EQ(library.buffers[2].channelNum, 7);
    EXPECT_EQ(library.buffers[3].channelNum, 1);
    // Three switches are needed before the output carries sound, as in the Start test.
    for (int s = 0; s < 3; ++s)
        library.Switch(0);
    // Buffer 2 is the output on channel 7, which host output 0 was mapped to.
    EXPECT_EQ(OutputSample(2, 0, 10), TTracePlugIn::kLevel);
    port->SetDriver(1);
    ASSERT_EQ(library.buffers.size(), 2u) << "a mono driver gets its one channel per direction";
    EXPECT_TRUE(library.buffers[0].isInput);
    EXPECT_FALSE(library.buffers[1].isInput);
    for (int s = 0; s < 3; ++s)
        library.Switch(1);
    EXPECT_EQ(OutputSample(1, 1, 10), TTracePlugIn::kLevel) << "the mono output plays host output 0";
}

// Each script breaks one step. The first Start must show exactly the listed messages and leave the
// driver stopped.
TEST_F(AsioFixture, EachFailureIsReportedAsOftenAsItShould)
{
    struct Case {
        const char* name;
        void (*script)(asio::FakeLibrary&);
        std::vector<std::string> firstStart;
        bool running;
    };
    const Case cases[] = {
        {"no hardware", [](asio::FakeLibrary& l) { l.drivers[0].loadResult = -6; },
            {"Hardware not present or available."}, false},
        {"in use", [](asio::FakeLibrary& l) { l.drivers[0].loadResult = -5; },
            {"ASIO Driver is in use by another application."}, false},
        {"load failed", [](asio::FakeLibrary& l) { l.drivers[0].loadResult = -3; }, {"Couldn't initialize ASIO."},
            false},
        {"buffers gone", [](asio::FakeLibrary& l) { l.createResult = asio::kNotPresent; },
            {"Hardware not present or available."}, false},
        {"buffers refused", [](asio::FakeLibrary& l) { l.createResult = -997; }, {"Couldn't create audio buffer."},
            false},
        {"start refused", [](asio::FakeLibrary& l) { l.startResult = -1; }, {"Couldn't start ASIO."}, false},
        {"no driver list", [](asio::FakeLibrary& l) { l.enumerateResult = 0; }, {"No ASIO Driver found."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scripts change these fields, so each pass restores working results before applying
        // its own.
        library.enumerateResult = 1;
        library.createResult = asio::kOk;
        library.startResult = asio::kOk;
        library.drivers = {{.name = "Card A"}};
        c.script(library);
        msgbox::ClearRecorded();
        Make();
        port->Start();
        EXPECT_EQ(Messages(), c.firstStart);
        EXPECT_EQ(library.running, c.running);
        port->Stop();
        port->Start();
        // A prefix test: only cases named "buffers …" report again on the second Start, doubling
        // the message count; every other failure is reported once.
        const bool again = std::string(c.name).rfind("buffers", 0) == 0;
        EXPECT_EQ(Messages().size(), c.firstStart.size() * (again ? 2 : 1)) << "at the second start";
        Destroy();
    }
}

// A stored 512 that the driver refuses leads to a question offering the preferred size. Answering
// Yes issues a second CreateBuffers at 256 and leaves the port at 256.
TEST_F(AsioFixture, RefusedBuffersOfAnOtherSizeOfferThePreferredOne)
{
    WriteRegistryInt("Card A BufferSize", 512);
    library.createResult = -997;
    Make();
    msgbox::QueueAnswer(msgbox::kAnswerYes);
    library.calls.clear();
    port->Start();
    EXPECT_EQ(Messages().front(), "Couldn't create audio buffer.\n   Try preferred Buffersize?");
    EXPECT_EQ(library.Count("CreateBuffers 4 512"), 1);
    EXPECT_EQ(library.Count("CreateBuffers 4 256"), 1) << "Yes tries the preferred size";
    EXPECT_EQ(port->GetBufferSize(), 256);
}

// Driver 1 runs at 48000, driver 0 at 44100; switching hands the new rate to the ensemble each
// time.
TEST_F(AsioFixture, ANewDriverPassesItsRateOnEvenWithTheSameClockIndex)
{
    Make();
    port->Start();
    EXPECT_EQ(ensemble.sampleRate, 44100.0f);
    port->SetDriver(1);
    EXPECT_EQ(port->GetDriver(), 1);
    EXPECT_EQ(ensemble.sampleRate, 48000.0f);
    EXPECT_TRUE(library.running);
    // Two Starts in all: the first Start and the single restart inside SetDriver(1).
    EXPECT_EQ(library.Count("Start"), 2) << "the nested start of the rate change is the only one";
    port->SetDriver(0);
    EXPECT_EQ(ensemble.sampleRate, 44100.0f);
}

// A device buffer whose engine block is larger than the engine's buffers
// plays whole: the block is rendered in slices, whether the factor was set
// before the start or changed while playing.
TEST_F(AsioFixture, EveryFrameOfALargeBufferPlaysAtEachRateFactor)
{
    struct Case {
        float factor;
        bool whilePlaying;
    };
    // The driver's maximum is raised so that the stored 8192-frame size is accepted.
    constexpr int kFrames = 8192;
    library.drivers[0].maximum = kFrames;
    // Factor 3 is set before Start; factor 2 is set after Start through the connected rate factor.
    for (Case c : {Case {3.0f, false}, Case {2.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << (c.whilePlaying ? " set while playing" : ""));
        WriteRegistryInt("Card A BufferSize", kFrames);
        ensemble.rateFactor = c.whilePlaying ? 1.0f : c.factor;
        // Followed as the port factory makes it follow the factor.
        ensemble.ConnectRateFactor(Make());
        port->Start();
        if (c.whilePlaying)
            ensemble.SetRateFactor(c.factor);
        ASSERT_EQ(port->GetBufferSize(), kFrames);
        // Four warm-up switches let playback settle before one switch is measured.
        for (int s = 0; s < 4; ++s)
            library.Switch(s & 1);
        const int framesBefore = plugIn.processedFrames.load();
        const int callsBefore = plugIn.processCalls.load();
        library.Switch(0);
        const int frames = plugIn.processedFrames.load() - framesBefore;
        const int calls = plugIn.processCalls.load() - callsBefore;
        // One switch renders factor times the buffer: 3 × 8192 = 24576 frames, or 2 × 8192 =
        // 16384.
        EXPECT_EQ(frames, int(c.factor * kFrames));
        // Any slice larger than kMaxBlockFrames would need fewer calls than this bound allows.
        EXPECT_LE(frames, calls * TAudioInOut::kMaxBlockFrames) << "each slice fits the engine's buffers";
        int silent = 0;
        // A sample below half the level on either output would mean part of the buffer was
        // skipped.
        for (int out = 2; out < 4; ++out)
            for (int f = 0; f < kFrames; ++f)
                silent += std::fabs(OutputSample(out, 0, f)) < TTracePlugIn::kLevel / 2;
        EXPECT_EQ(silent, 0);
        Destroy();
    }
}

// Choosing the driver in use again does nothing, unless its server went
// away: then it is loaded again, and the document told.
TEST_F(AsioFixture, TheDriverInUseIsChosenAgainOnlyAfterItsServerWentAway)
{
    // The second pass sets serverGone only after Start, so the first load always succeeds
    // normally.
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "server gone" : "server there");
        library.calls.clear();
        library.serverGone = false;
        ensemble.serverReturns = 0;
        Make();
        port->Start();
        library.serverGone = gone;
        port->SetDriver(0);
        // A server that went away forces a second load of Card A; otherwise choosing driver 0
        // again loads nothing.
        EXPECT_EQ(library.Count("Load Card A"), gone ? 2 : 1);
        EXPECT_EQ(ensemble.serverReturns, gone ? 1 : 0) << "the MIDI ports on the server open again";
        EXPECT_TRUE(library.running);
        Destroy();
    }
}

// Each row sends the driver a selector and value and expects the port's reply.
TEST_F(AsioFixture, DriverMessagesAnswerAsTheProtocolSays)
{
    Make();
    port->Start();
    struct Case {
        long selector, value, answer;
    };
    const Case cases[] = {{1, 2, 1}, {1, 3, 1}, {1, 4, 0}, {1, 10, 1}, {1, 9, 0}, {2, 0, 2}, {6, 0, 1}, {4, 0, 0},
        {5, 0, 0}, {7, 0, 0}, {99, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(library.Message(c.selector, c.value), c.answer) << c.selector << " " << c.value;
}

TEST_F(AsioFixture, RateChangesAndResetsWaitForTheGuiThread)
{
    Make();
    port->Start();
    // The rate change arrives on the driver's thread and is only posted; AsioGuiPoll applies it,
    // and 48000.9 comes out as 48000.
    library.ChangeRate(48000.9);
    EXPECT_EQ(ensemble.sampleRate, 44100.0f) << "not on the driver's thread";
    EXPECT_GE(posts.load(), 1);
    AsioGuiPoll();
    EXPECT_EQ(ensemble.sampleRate, 48000.0f);

    library.calls.clear();
    // The reset request is answered with 1 at once, while the stop and reload happen only when the
    // GUI thread polls.
    EXPECT_EQ(library.Message(asio::kResetRequest), 1);
    EXPECT_TRUE(library.running) << "the driver's thread only posts";
    AsioGuiPoll();
    EXPECT_FALSE(library.running);
    // The restart after the poll happens asynchronously, so the test waits for it with Until.
    EXPECT_TRUE(Until([&] { return library.running; }));
    EXPECT_EQ(library.Count("Unload"), 1);
    EXPECT_EQ(library.Count("Load Card A"), 1);
    EXPECT_TRUE(library.running) << "reopened";
    // The stored size returns to 0 because the reopened driver is in use again.
    EXPECT_EQ(ReadRegistryInt("Card A BufferSize", -9), 0) << "in use again";
}

TEST_F(AsioFixture, AResetOfAStoppedPortOrOfADestroyedPortStartsNothing)
{
    Make();
    port->Start();
    // The callbacks pointer is kept so the test can send the reset as the driver would, even after
    // Stop.
    const asio::Callbacks* callbacks = library.callbacks;
    port->Stop();
    callbacks->asioMessage(asio::kResetRequest, 0, nullptr, nullptr);
    // The reset of a stopped port reloads the driver but leaves it stopped.
    EXPECT_TRUE(Until([&] { return library.Count("Load Card A") == 2; })) << "reloaded";
    EXPECT_FALSE(library.running) << "but not started";

    port->Start();
    callbacks = library.callbacks;
    callbacks->asioMessage(asio::kResetRequest, 0, nullptr, nullptr);
    // A reset that is still pending when the port is destroyed must be dropped: after waiting and
    // polling, the library sees no calls at all.
    Destroy();
    library.calls.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    AsioGuiPoll();
    EXPECT_TRUE(library.calls.empty());
}

namespace {

// A dialog stub in which only the clock-rate prompt does anything: it returns the value the test
// set in `typed` and counts how often it was asked.
struct TypedRate : IAsioDialogs {
    void RunSettings(IASIO&) override { }
    void RunRouting(IASIO&) override { }
    float RunClockRate(IASIO&) override
    {
        ++asked;
        return typed;
    }
    float typed = 0.0f;
    int asked = 0;
};

}  // namespace

// Clock 0 reports 44100 and clocks 1 and 2 report no rate, so choosing them prompts for a typed
// rate; clock 2 also reports the rate as unsupported. A rejected choice falls back to clock 0 at
// 44100.
TEST_F(AsioFixture, AnExternalClockTakesTheTypedRateWithinRange)
{
    library.drivers[0].clocks = {"Internal", "Word clock", "Spdif"};
    library.drivers[0].clockRates = {44100, 0, 0};
    library.drivers[0].rateUnsupported = {0, 0, 1};
    WriteRegistryInt("ASIO ExtClockRate", 0);
    TypedRate dialog;
    SetAsioDialogs(&dialog);
    Make();
    port->Start();
    struct Case {
        int clock;
        float typed;
        int expectedClock;
        float expectedRate;
        std::vector<std::string> messages;
    };
    // 500000 is out of range and 0 is no rate, so both give "Couldn't set clockrate"; clock 2
    // first reports the unsupported rate.
    const Case cases[] = {
        {1, 48000.0f, 1, 48000.0f, {}},
        {0, 0.0f, 0, 44100.0f, {}},
        {1, 500000.0f, 0, 44100.0f, {"Couldn't set clockrate"}},
        {1, 0.0f, 0, 44100.0f, {"Couldn't set clockrate"}},
        {2, 96000.0f, 0, 44100.0f, {"Clockrate not supported", "Couldn't set clockrate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        msgbox::ClearRecorded();
        dialog.typed = c.typed;
        port->SetClockSource(c.clock);
        EXPECT_EQ(port->GetClockSource(), c.expectedClock);
        EXPECT_EQ(ensemble.sampleRate, c.expectedRate);
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(AsioFixture, SixteenBitOutputsCarryTheScaledLevelAndDisabledChannelsStaySilent)
{
    library.drivers[0].type = asio::kInt16LSB;
    Make();
    port->DisableOutputChannel(2);
    port->Start();
    for (int s = 0; s < 3; ++s)
        library.Switch(0);
    std::int16_t left, right;
    // memcpy reads frame 7 as two bytes, which sidesteps alignment and aliasing concerns with the
    // raw buffer.
    std::memcpy(&left, library.Half(2, 0) + 2 * 7, 2);
    std::memcpy(&right, library.Half(3, 0) + 2 * 7, 2);
    // The 16-bit sample is the float level scaled by 32767, truncated by the conversion; the
    // second output buffer stays zero because that channel is disabled.
    EXPECT_EQ(left, std::int16_t(TTracePlugIn::kLevel * 32767));
    EXPECT_EQ(right, 0);
}

TEST_F(AsioFixture, ADriverReportingMoreThanThePortServesIsClamped)
{
    library.drivers[0].inputs = 100;
    library.drivers[0].outputs = 28;
    library.drivers[0].clocks = std::vector<std::string>(40, "Clock");
    Make();
    // 100 inputs are cut to 64, 28 outputs are kept as they are, and 40 clocks are cut to 32.
    EXPECT_EQ(port->GetInputChannels(), 64);
    EXPECT_EQ(port->GetOutputChannels(), 28);
    EXPECT_EQ(port->GetDriverData()->Get(asio::DriverData::kClockCount), 32);
}

TEST_F(AsioFixture, TheFactoryMakesTheAsioPortOnceRegistered)
{
    RegisterAsioPort();
    IAudioInOut* made = CreateAudioPort(kAsioPort, &ensemble);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPortType(), kAsioPort);
    port = dynamic_cast<IASIO*>(made);
    ASSERT_NE(port, nullptr);
    port->Start();
    for (int s = 0; s < 3; ++s)
        library.Switch(0);
    // Three switches bring sound, and the second output (buffer 3) carries the level only if the
    // factory enabled it.
    EXPECT_EQ(OutputSample(3, 0, 0), TTracePlugIn::kLevel) << "the factory enabled both outputs";
    // Clearing the maker undoes RegisterAsioPort, so later tests do not find the factory entry.
    SetAudioPortMaker(kAsioPort, {});
}
