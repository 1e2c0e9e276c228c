/*
 * Tests how the port lists devices, reads and clamps stored settings, saves them, reports open
 * failures and primes output on Start. Each case makes a fresh port on the device, and that port
 * reads the registry values written before Make.
 */
#include "DirectSound.h"
#include "WavePortFixture.h"

using WavePortSettings = WavePortFixture;

TEST_F(WavePortSettings, ListsWaveDevicesThenRingDevicesAfterNone)
{
    // The ring device with an empty name is left out, so there are four outputs, not five.
    device.rings = {"Card A", ""};
    TMultiMedia& p = Make();
    ASSERT_EQ(p.GetOutPortCount(), 4);
    EXPECT_STREQ(p.GetOutPortName(0).Text(), "None");
    EXPECT_STREQ(p.GetOutPortName(1).Text(), "MME: Card A");
    EXPECT_STREQ(p.GetOutPortName(2).Text(), "MME: Card B");
    EXPECT_STREQ(p.GetOutPortName(3).Text(), "DirectSound: Card A");
    // Inputs have no ring entries: None and the two wave cards.
    ASSERT_EQ(p.GetInPortCount(), 3);
    EXPECT_STREQ(p.GetInPortName(2).Text(), "MME: Card B");
}

TEST_F(WavePortSettings, ListsHoldAtMost64Entries)
{
    // With None and the ring device this would be 72 entries; the list stops at 64.
    device.outputs.assign(70, "Card");
    TMultiMedia& p = Make();
    EXPECT_EQ(p.GetOutPortCount(), 64);
}

TEST_F(WavePortSettings, DefaultsAreNoInputTheFirstOutputAnd400ms)
{
    TMultiMedia& p = Make();
    EXPECT_EQ(p.GetInPort(), 0);
    EXPECT_EQ(p.GetOutPort(), 1);
    EXPECT_EQ(p.GetRecordAhead(), 400);
    EXPECT_EQ(p.GetPlayAhead(), 400);
    device.outputs.clear();
    device.rings.clear();
    // With no wave output and no ring device, the output defaults to None.
    EXPECT_EQ(Make().GetOutPort(), 0);
}

TEST_F(WavePortSettings, StoredNamesSelectTheirEntry)
{
    struct Case {
        const char* stored;
        int index;
    } cases[] = {{"MME: Card B", 2}, {"Card B", 2}, {"DirectSound: Card A", 3}, {"Gone", 1}, {"None", 0}};
    for (const Case& c : cases) {
        Destroy();
        WriteRegistryString("MmeOutPort", c.stored);
        WriteRegistryString("MmeInPort", c.stored);
        TMultiMedia& p = Make();
        EXPECT_EQ(p.GetOutPort(), c.index) << c.stored;
        // Inputs list no ring device, so the DirectSound name falls back to index 1.
        EXPECT_EQ(p.GetInPort(), c.index == 3 ? 1 : c.index) << c.stored;
    }
}

// Delays beyond the rings (1500 ms or more indexed past the 300 headers)
// or below one block are brought within 10 to 400 ms.
TEST_F(WavePortSettings, StoredDelaysAreKeptWithinTheRings)
{
    struct Case {
        int stored;
        int kept;
    } cases[] = {{100, 100}, {402, 400}, {1500, 400}, {99999, 400}, {3, 10}, {-20, 10}, {12, 10}};
    for (const Case& c : cases) {
        Destroy();
        WriteRegistryInt("MmeOutDelay", c.stored);
        WriteRegistryInt("MmeInDelay", c.stored);
        TMultiMedia& p = Make();
        EXPECT_EQ(p.GetPlayAhead(), c.kept) << c.stored;
        EXPECT_EQ(p.GetRecordAhead(), c.kept) << c.stored;
    }
}

TEST_F(WavePortSettings, SaveSettingsWritesEachSideAndTheDestructorBoth)
{
    TMultiMedia& p = Make();
    p.SetPlayAhead(120);
    p.SetRecordAhead(65);
    p.SaveSettings(1);
    EXPECT_EQ(Stored("MmeOutPort"), "MME: Card A");
    EXPECT_EQ(ReadRegistryInt("MmeOutDelay", 0), 120);
    // The input side was not written by SaveSettings(1).
    EXPECT_EQ(Stored("MmeInPort"), "(none)");
    p.SaveSettings(0);
    EXPECT_EQ(Stored("MmeInPort"), "None");
    EXPECT_EQ(ReadRegistryInt("MmeInDelay", 0), 65);
    p.SetPlayAhead(50);
    // Destroying the port saves both sides again, with the later 50 ms, and records the chosen
    // audio port.
    Destroy();
    EXPECT_EQ(ReadRegistryInt("MmeOutDelay", 0), 50);
    EXPECT_EQ(Stored("AudioPort"), "MultiMedia");
}

TEST_F(WavePortSettings, RingNoticesShowOncePerRun)
{
    device.ringLoad = wave::RingLoad::NoSoundSystem;
    // Without a sound system the ring device is missing, so there are three outputs.
    EXPECT_EQ(Make().GetOutPortCount(), 3);
    // A second Make with the same load result shows no second notice.
    Make();
    device.ringLoad = wave::RingLoad::NoLibrary;
    Make();
    EXPECT_EQ(IsMmeAvailable(device), 1);
    device.outputs.clear();
    // Without a wave output the port is unavailable.
    EXPECT_EQ(IsMmeAvailable(device), 0);
    device.ringLoad = wave::RingLoad::Incomplete;
    // Incomplete gives 0 and adds no message: the expected list holds one message each for
    // NoSoundSystem and NoLibrary.
    EXPECT_EQ(IsMmeAvailable(device), 0);
    const std::vector<std::string> expected = {
        "No DirectSound found on your system. For lower latency (faster response) please install DirectX and a "
        "compatible driver for your soundcard.",
        "forgeds.dll is missing. Please install this version again."};
    EXPECT_EQ(Messages(), expected);
    device.ringLoad = wave::RingLoad::Loaded;
    EXPECT_EQ(IsMmeAvailable(device), 1);
    device.rings = {""};
    // With no wave output, a ring device with an empty name does not count.
    EXPECT_EQ(IsMmeAvailable(device), 0);
}

namespace {

const char* const kOutport = "Audio outport is in use by another application.";
const char* const kInport = "Audio inport is in use by another application.";
const char* const kDuplex = "Soundcard doesn't support full duplex mode.";

}  // namespace

// Which message an open failure shows and which ports it falls back to.
TEST_F(WavePortSettings, OpenFailuresReportOnceAndFallBack)
{
    struct Case {
        const char* name;
        std::vector<int> failingOutputs;
        std::vector<int> failingInputs;
        bool halfDuplex;
        const char* inputFirst;
        std::vector<std::string> messages;
    } cases[] = {
        {"output fails", {0}, {}, false, "", {kOutport}},
        {"input fails", {}, {0}, false, "", {kInport}},
        {"no full duplex", {}, {}, true, "", {kDuplex}},
        {"input first, input fails", {}, {0}, false, "yes", {kInport}},
        {"input first, output fails", {0}, {}, false, "yes", {kOutport}},
        {"input first, no full duplex", {}, {}, true, "yes", {kDuplex}},
        {"both open", {}, {}, false, "", {}},
    };
    for (const Case& c : cases) {
        Destroy();
        msgbox::ClearRecorded();
        WriteRegistryString("MmeInPort", "Card A");
        WriteRegistryString("MmeOutPort", "Card A");
        // The case names pair "yes" with opening input before output; an empty value leaves the
        // default order.
        WriteRegistryString("MmeInputFirst", c.inputFirst);
        device.failingOutputs = c.failingOutputs;
        device.failingInputs = c.failingInputs;
        device.halfDuplex = c.halfDuplex;
        TMultiMedia& p = Make();
        p.Start();
        EXPECT_EQ(Messages(), c.messages) << c.name;
        // Any failure shows one message, sets both ports to None and stops the timer.
        const bool failed = !c.messages.empty();
        EXPECT_EQ(p.GetInPort(), failed ? 0 : 1) << c.name;
        EXPECT_EQ(p.GetOutPort(), failed ? 0 : 1) << c.name;
        EXPECT_EQ(device.TimerRunning(), !failed) << c.name;
    }
}

TEST_F(WavePortSettings, AFailingChoiceBringsBackThePreviousPorts)
{
    TMultiMedia& p = Make();
    p.Start();
    device.failingOutputs = {1};
    // SetOutPort returns 0, the previous output is reopened and one message is shown.
    EXPECT_EQ(p.SetOutPort(2), 0);
    EXPECT_EQ(p.GetOutPort(), 1);
    EXPECT_EQ(Messages(), std::vector<std::string> {kOutport});
    EXPECT_TRUE(device.TimerRunning());
    // When the previous ports fail as well, both become None without a
    // second message.
    msgbox::ClearRecorded();
    device.failingOutputs = {0, 1};
    // Now the fallback fails as well, so there are no output channels and the timer stops.
    EXPECT_EQ(p.SetOutPort(2), 0);
    EXPECT_EQ(p.GetOutPort(), 0);
    EXPECT_EQ(p.GetInPort(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string> {kOutport});
    EXPECT_FALSE(device.TimerRunning());
    EXPECT_EQ(p.GetOutputChannels(), 0);
}

TEST_F(WavePortSettings, StartPrimesThePlayAheadWithSilence)
{
    WriteRegistryInt("MmeOutDelay", 100);
    TMultiMedia& p = Make();
    p.Start();
    // 100 ms at 5 ms per block gives 20 long blocks of silence, queued before any tick.
    EXPECT_EQ(device.longBlocks, 20);
    EXPECT_EQ(device.shortBlocks, 0);
    EXPECT_EQ(device.Queued(), 20);
    EXPECT_EQ(p.BlocksWritten(), 20);
    EXPECT_EQ(ensemble.sampleRate, 44100.0f);
    // Stalled ticks play the primed blocks without the timer writing more, so only silence is
    // heard.
    device.Advance(20, true);
    EXPECT_EQ(PlayedLeft(), std::vector<float>(PlayedLeft().size(), 0.0f));
    EXPECT_EQ(p.GetOutputChannels(), 2);
    EXPECT_EQ(p.GetInputChannels(), 0);
}
