/*
 * Tests CreateAudioPort and its helpers. They check which port is made from the requested type and
 * the stored AudioPort value, which messages are recorded on fallback, and what the value holds
 * afterwards. The fixture registers fake wave and asio makers whose availability each test sets
 * and whose probes it counts; they build TTestPort objects that log to the shared trace. TearDown
 * removes both makers before the base fixture tears down.
 */
#include "PortFixture.h"

#include "AudioPortFactory.h"
#include "Factory.h"

#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Tests compare whole message lists, so an extra or reordered message fails.
const char* const kLastPort = "Cannot open last used Audioport!";
const char* const kWaveFailed = "Error setting up MultiMedia audioport!";
const char* const kAsioGone =
    "ASIO drivers folder cannot be found in the Orvex Q9 folder anymore! No ASIO card support available now...";

// The device ports as the sound-card and JACK code would register them:
// whether a device is there is the test's to say, and each probe is counted.
struct Devices {
    bool wave = false;
    bool asio = false;
    int probes = 0;
    TCallTrace* trace = nullptr;
};
// The makers capture nothing, so they reach test state only through this global.
Devices devices;

IBase* MakeWave(IAudioEnsemble* ensemble)
{
    return new TTestPort(ensemble, devices.trace, kWavePort);
}
IBase* MakeAsio(IAudioEnsemble* ensemble)
{
    return new TTestPort(ensemble, devices.trace, kAsioPort);
}

class PortFactory : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        // Reset per test, so availability starts false and probes at zero. trace is set after the
        // reset, which would clear it.
        devices = Devices {};
        devices.trace = &trace;
        // Each probe bumps the count, and the comma operator then returns the test's flag as an
        // int.
        SetAudioPortMaker(kWavePort, {[] { return ++devices.probes, int(devices.wave); }, MakeWave});
        SetAudioPortMaker(kAsioPort, {[] { return ++devices.probes, int(devices.asio); }, MakeAsio});
    }
    void TearDown() override
    {
        SetAudioPortMaker(kWavePort, {});
        SetAudioPortMaker(kAsioPort, {});
        PortFixture::TearDown();
    }

    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const msgbox::Shown& shown : msgbox::Recorded())
            texts.push_back(shown.text);
        return texts;
    }
};

// What "AudioPort" held, which devices answer, the port made, the messages,
// and what "AudioPort" holds after the port is gone.
TEST_F(PortFactory, RestoresTheStoredTypeWithOneMessageAndOneFallback)
{
    struct Case {
        const char* stored;
        bool wave, asio;
        int type;
        Calls messages;
        const char* storedAfter;
    };
    // A stored wave name with wave present gives the wave port silently, and with wave absent
    // gives the silent port and kWaveFailed. A stored asio name with no asio falls back to wave
    // with kAsioGone and stores the wave name. Stored names of other types fall back to wave with
    // kLastPort.
    const Case cases[] = {
        {nullptr, true, true, kSilentPort, {}, "(none)"},
        {"", true, true, kSilentPort, {}, ""},
        {"Bogus", true, true, kSilentPort, {}, "Bogus"},
        {"MultiMedia", true, false, kWavePort, {}, "MultiMedia"},
        {"MultiMedia", false, true, kSilentPort, {kWaveFailed}, "MultiMedia"},
        {"ASIO", false, true, kAsioPort, {}, "ASIO"},
        // The fallback is made without asking again.
        {"ASIO", false, false, kWavePort, {kAsioGone}, "MultiMedia"},
        {"ForgeBoard", true, true, kWavePort, {kLastPort}, "MultiMedia"},
        {"MacMAS", false, false, kWavePort, {kLastPort}, "MultiMedia"},
        {"ActiveMovie", false, false, kWavePort, {kLastPort}, "MultiMedia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        DeleteRegistryValue("AudioPort");
        if (c.stored)
            WriteRegistryString("AudioPort", c.stored);
        devices.wave = c.wave;
        devices.asio = c.asio;
        msgbox::ClearRecorded();
        // Set to 22050 so the check below can see the silent port change it to 44100.
        ensemble.sampleRate = 22050.0f;

        IAudioInOut* port = CreateAudioPort(kSilentPort, &ensemble);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->GetPortType(), c.type);
        EXPECT_EQ(Messages(), c.messages);
        if (c.type == kSilentPort) {
            EXPECT_EQ(ensemble.sampleRate, 44100.0f);
        }
        EXPECT_EQ(ensemble.connected, port) << "the port follows the rate factor";
        port->Destroy();
        // Where nothing was stored the first case expects (none) after Destroy, and empty or
        // unknown values stay as they were.
        EXPECT_EQ(Stored("AudioPort"), c.storedAfter);
        EXPECT_EQ(Stored("AudioRunning"), "No");
    }
}

TEST_F(PortFactory, EnablesTheFirstTwoChannelsOfANewPort)
{
    devices.wave = true;
    IAudioInOut* port = CreateAudioPort(kWavePort, &ensemble);
    ASSERT_NE(port, nullptr);
    // Channels 1 and 2 are enabled, output before input for each.
    EXPECT_EQ(trace.Only("device Enable"),
        (Calls {"device EnableOutputChannel 1", "device EnableInputChannel 1", "device EnableOutputChannel 2",
            "device EnableInputChannel 2"}));
    port->Destroy();
}

TEST_F(PortFactory, NoPortAndAMissingMakerGiveNull)
{
    // kNoPort gives null without probing any device or recording a message.
    EXPECT_EQ(CreateAudioPort(kNoPort, &ensemble), nullptr);
    EXPECT_EQ(devices.probes, 0);
    EXPECT_TRUE(Messages().empty());

    // With no wave maker, kForgeBoardPort falls back to wave, cannot make it, and returns null
    // after the single kLastPort message.
    SetAudioPortMaker(kWavePort, {});
    EXPECT_EQ(CreateAudioPort(kForgeBoardPort, &ensemble), nullptr) << "the wave fallback cannot be made";
    EXPECT_EQ(Messages(), (Calls {kLastPort}));

    msgbox::ClearRecorded();
    // Asking for wave when no maker can probe it gives the silent port and kWaveFailed.
    IAudioInOut* port = CreateAudioPort(kWavePort, &ensemble);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetPortType(), kSilentPort);
    EXPECT_EQ(Messages(), (Calls {kWaveFailed})) << "nothing can probe the wave port";
    port->Destroy();
}

TEST_F(PortFactory, TheCurrentTypeIsAvailableWithoutProbing)
{
    devices.wave = true;
    IAudioInOut* port = CreateAudioPort(kWavePort, &ensemble);
    ASSERT_NE(port, nullptr);
    // Once its port exists, the current type is reported available without a probe, even though
    // the device now says absent.
    devices.probes = 0;
    devices.wave = false;
    EXPECT_EQ(IsAudioPortAvailable(kWavePort), 1);
    EXPECT_EQ(devices.probes, 0);
    EXPECT_EQ(IsAudioPortAvailable(kAsioPort), 0);
    EXPECT_EQ(IsAudioPortAvailable(kSilentPort), 1);
    // Types with no maker here, and values out of range, are never available.
    for (int never : std::initializer_list<int> {kForgeBoardPort, kAudioWerkPort, kActiveMoviePort, kMacAudioPort,
             kNoPort, kMacDtdmPort, kMacMasPort, 10, -1})
        EXPECT_EQ(IsAudioPortAvailable(never), 0) << never;
    port->Destroy();
}

TEST_F(PortFactory, StoresOnlyTheNamedTypes)
{
    // Only the listed type numbers write a name; 0, 6, 10 and -1 leave the prior value in place.
    const std::pair<int, const char*> cases[] = {
        {0, "kept"},
        {1, "ForgeBoard"},
        {2, "AudioWerk"},
        {3, "MultiMedia"},
        {4, "ActiveMovie"},
        {5, "MacAudio"},
        {6, "kept"},
        {7, "MacDTDM"},
        {8, "ASIO"},
        {9, "MacMAS"},
        {10, "kept"},
        {-1, "kept"},
    };
    for (auto [type, name] : cases) {
        WriteRegistryString("AudioPort", "kept");
        StoreAudioPortType(type);
        EXPECT_EQ(Stored("AudioPort"), name) << type;
    }
}

using SilentPort = PortFixture;

TEST_F(SilentPort, StartsThePlugInAt44100ButNeverRendersABlock)
{
    IAudioInOut* port = CreateAudioPort(kSilentPort, &ensemble);
    ASSERT_NE(port, nullptr);
    // Clears the creation calls so that only Start's plug-in calls are compared.
    trace.Clear();
    port->Start();
    EXPECT_EQ(trace.Only("plug"), (Calls {"plug SetSampleRate 44100", "plug MainsChanged 1"}));
    EXPECT_EQ(Stored("AudioRunning"), "Yes");
    EXPECT_EQ(port->GetOutputChannels(), 2);
    EXPECT_EQ(port->GetInputChannels(), 2);
    EXPECT_EQ(port->HasSettingsDialog(), 0);
    EXPECT_EQ(port->HasRoutingDialog(), 0);
    EXPECT_EQ(port->GetOutputPeakLeft(), 0.0f);
    EXPECT_EQ(port->GetInputPeakRight(), 0.0f);
    // Suspend, Resume and Stop must not render either, so processCalls and the sample position
    // stay 0.
    port->Suspend();
    port->Resume();
    port->Stop();
    EXPECT_EQ(plugIn.processCalls, 0);
    EXPECT_EQ(port->GetSamplePosition(), 0u);
    port->Destroy();
    EXPECT_EQ(Stored("AudioRunning"), "No");
    EXPECT_EQ(Stored("AudioPort"), "(none)");
}

}  // namespace
