#include "FakeMidiBackend.h"
#include "IMultiMediaMidi.h"
#include "JackRig.h"
#include "LateCycles.h"
#include "MidiFixture.h"
#include "Paced.h"
#include "TMultiMediaMidi.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

class JackMidi : public MidiFixture {
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        if (!JackServer::Installed())
            GTEST_SKIP() << "jackd is not installed (Debian package jackd2)";
        server = std::make_unique<JackServer>(44100, 256);
        ASSERT_TRUE(server->Running()) << server->Log();
        server->BeTheDefault();
        setenv("Q9_MIDI_BACKEND", "jack", 1);
        lateBefore = latecycles::Count();
    }
    void TearDown() override
    {
        Close();
        EXPECT_EQ(LateCyclesOfOurs(latecycles::Count() - lateBefore), "");
        unsetenv("Q9_MIDI_BACKEND");
        MidiFixture::TearDown();
    }

    IMultiMediaMidi* Make()
    {
        driver = CreateMidiDriver(&document);
        return dynamic_cast<IMultiMediaMidi*>(driver);
    }
    // The clients "q9keys" (a player) and "q9sink" (a receiver), stored as
    // the driver's input and output; null unless both were opened.
    IMultiMediaMidi* KeysToSink()
    {
        // Those of a take before are gone before theirs take their names.
        keys.reset();
        sink.reset();
        keys = std::make_unique<JackMidiClient>("q9keys", false, true);
        sink = std::make_unique<JackMidiClient>("q9sink", true, false);
        if (!keys->Opened() || !sink->Opened())
            return nullptr;
        WriteRegistryString("Midi1", "q9keys:out");
        WriteRegistryString("MidiOut1", "q9sink:in");
        IMultiMediaMidi* midi = Make();
        return midi && midi->GetOpenInDeviceCount() == 1 && midi->GetOpenOutDeviceCount() == 1 ? midi : nullptr;
    }
    // Once the connections carry a first note (on and off) from the keys
    // to the sink, with Through on.
    bool ThroughCarries(IMultiMediaMidi* midi)
    {
        midi->SetThrough(1);
        keys->Play({0x90, 0x3C, 0x64});
        keys->Play({0x80, 0x3C, 0x00});
        return sink->Received(2, 20).size() == 2;
    }
    void Close()
    {
        if (driver)
            driver->Destroy();
        driver = nullptr;
    }

    std::unique_ptr<JackServer> server;
    std::unique_ptr<JackMidiClient> keys, sink;
    DispatchRecorder document;
    IMidiInOut* driver = nullptr;
    long lateBefore = 0;
};

// Played notes reach the document through its input filter and Through
// echoes them unfiltered; what the program sends leaves through the output
// filter. A server that dropped the cycle that carried a message, on a
// loaded machine, loses it: the whole is played again on clients and a
// driver of its own, as often as the job allows, and a failed take tells
// what was lost and the server's xruns.
TEST_F(JackMidi, PlayedNotesArriveEchoAndLeaveThroughTheOutputFilter)
{
    EXPECT_EQ(Paced([&](int) -> std::string {
        Close();
        IMultiMediaMidi* midi = KeysToSink();
        if (!midi)
            return "not opened: JACK status " + std::to_string(keys->Status()) + ", " + std::to_string(sink->Status());
        const auto lost = [&](const std::string& what) { return what + "; " + server->Xruns(keys->Xruns()); };
        const std::size_t before = document.Calls().size();
        midi->SetThrough(1);
        midi->SetInputFilter(3, 1);
        midi->SetOutputFilter(3, 1);

        keys->Play({0x90, 0x3C, 0x64});
        keys->Play({0xB0, 0x07, 0x40});
        document.WaitCalls(before + 2);
        const std::vector<DispatchRecorder::Call> calls = document.Calls();
        if (calls.size() != before + 2)
            return lost("the document heard " + std::to_string(calls.size() - before) + " of the 2 played");
        if (calls[before] != DispatchRecorder::Call {1, 0, 0x3C, 0x64} ||
            calls[before + 1] != DispatchRecorder::Call {3, 0, 0x07, 0x40})
            return "the document's dispatch filters: not the note and the controller";
        auto echoed = sink->Received(2, 20);
        if (echoed.size() != 2)
            return lost(std::to_string(echoed.size()) + " of the 2 played echoed");
        if (echoed[0] != Bytes {0x90, 0x3C, 0x64} || echoed[1] != Bytes {0xB0, 0x07, 0x40})
            return "Through echoes unfiltered: not the note and the controller";

        // A system-exclusive event longer than the driver's packets: echoed
        // whole, stored whole.
        Bytes sysEx(600, 0x11);
        sysEx.front() = 0xF0;
        sysEx.back() = 0xF7;
        keys->Play(sysEx);
        echoed = sink->Received(3, 20);
        if (echoed.size() != 3)
            return lost("the system-exclusive event was not echoed");
        if (echoed[2] != sysEx || midi->GetSysExLength() != 599)
            return "the system-exclusive event echoed or stored broken, stored " +
                std::to_string(midi->GetSysExLength()) + " long";

        midi->SetThrough(0);
        midi->Send(0, 0x7F07B0);
        midi->Send(1, 0x403C80);
        // A note sent last goes out after anything sent before it: once it
        // has arrived, a controller that should not have gone out would have
        // too.
        midi->Send(0, 0x403D80);
        const auto sent = sink->Received(5, 20);
        if (sent.size() < 5)
            return lost(std::to_string(sent.size() - 3) + " of the 2 notes sent arrived");
        if (sent.size() != 5 || sent[3] != Bytes {0x80, 0x3C, 0x40} || sent[4] != Bytes {0x80, 0x3D, 0x40})
            return "the controller is dropped, the notes are not: " + std::to_string(sent.size() - 3) + " arrived";
        return "";
    }),
        "");
    EXPECT_TRUE(msgbox::Recorded().empty());
    Close();
    EXPECT_EQ(Stored("Midi1"), "q9keys:out");
    EXPECT_EQ(Stored("MidiOut1"), "q9sink:in");
}

TEST_F(JackMidi, ALoopThroughForwardingClientsStaysBounded)
{
    JackMidiClient back("q9back", false, true);
    JackMidiClient forth("q9forth", true, false);
    ASSERT_TRUE(back.Opened() && forth.Opened());
    forth.ForwardTo(back);
    WriteRegistryString("Midi1", "q9back:out");
    WriteRegistryString("MidiOut1", "q9forth:in");
    IMultiMediaMidi* midi = Make();
    ASSERT_NE(midi, nullptr);
    ASSERT_EQ(midi->GetOpenOutDeviceCount(), 1);
    midi->SetThrough(1);
    auto started = std::chrono::steady_clock::now();
    const auto until = [&](long forwarded, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (forth.Forwarded() < forwarded && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // A loaded server may take a while to connect and schedule every client:
    // the notes that start the loop are sent again until it runs.
    while (forth.Forwarded() <= 32 && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        for (int i = 0; i < 32; ++i)
            midi->Send(0, 0x403C90u + std::uint32_t(i << 8));
        until(33, std::chrono::milliseconds(500));
    }
    // The loop runs on until it has forwarded two seconds' worth of what the
    // echo's limit lets through: at once, were it not bounded.
    until(forth.Forwarded() + TMultiMediaMidi::kEchoBurst + 2 * TMultiMediaMidi::kEchoesPerSecond,
        std::chrono::seconds(20));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    long forwarded = forth.Forwarded();
    midi->SetThrough(0);
    EXPECT_GT(forwarded, 32) << "the loop did run";
    EXPECT_LE(double(forwarded),
        32 * (seconds / 0.5 + 1) + TMultiMediaMidi::kEchoBurst + TMultiMediaMidi::kEchoesPerSecond * (seconds + 1));
    EXPECT_GT(document.Calls().size(), 32u);
    Close();
}

// A system-exclusive message longer than the driver's packets, up to as
// long as a MIDI input buffer holds: stored whole and echoed whole, as the
// one event it came as.
TEST_F(JackMidi, ALongSysExIsStoredAndEchoedWhole)
{
    IMultiMediaMidi* midi = KeysToSink();
    ASSERT_NE(midi, nullptr);
    ASSERT_TRUE(ThroughCarries(midi));
    std::size_t heard = 2;
    for (const std::size_t length : {std::size_t(6002), std::size_t(10000)}) {
        SCOPED_TRACE(std::to_string(length) + " bytes");
        Bytes sysEx(length, 0x22);
        sysEx.front() = 0xF0;
        sysEx.back() = 0xF7;
        keys->Play(sysEx);
        const auto received = sink->Received(++heard, 20);
        ASSERT_EQ(received.size(), heard);
        EXPECT_EQ(received.back(), sysEx);
        EXPECT_EQ(midi->GetSysExLength(), int(length) - 1);
        Bytes stored(length);
        midi->ReadSysEx(stored.data());
    }
    Close();
}

// The server goes away and comes back; the driver takes up the new server
// (as the program does once its audio is back) before the player and the
// receiver stored as its ports start again there. They stay stored, and
// the next start connects them.
TEST_F(JackMidi, PortsLostWithTheServerAreConnectedAtTheNextStart)
{
    IMultiMediaMidi* midi = KeysToSink();
    ASSERT_NE(midi, nullptr);
    // Clients of the test close while their server still answers.
    keys.reset();
    sink.reset();
    server->Kill();
    server->StartAgain(44100, 256);
    ASSERT_TRUE(server->Running()) << server->Log();
    // The old server's ports are listed until the driver is on the new one.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (midi->GetInDeviceCount() > 0 && std::chrono::steady_clock::now() < end) {
        dynamic_cast<TMidiInOut*>(driver)->Reopen();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(midi->GetInDeviceCount(), 0);
    ASSERT_EQ(midi->GetOpenInDeviceCount(), 0);
    keys = std::make_unique<JackMidiClient>("q9keys", false, true);
    sink = std::make_unique<JackMidiClient>("q9sink", true, false);
    ASSERT_TRUE(keys->Opened() && sink->Opened());
    Close();
    EXPECT_EQ(Stored("Midi1"), "q9keys:out");
    EXPECT_EQ(Stored("MidiOut1"), "q9sink:in");
    midi = Make();
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midi->GetOpenInDeviceCount(), 1);
    EXPECT_EQ(midi->GetOpenOutDeviceCount(), 1);
    EXPECT_TRUE(ThroughCarries(midi));
    Close();
}

// A player connected to the driver's input after the start, when none was
// there at the start, is heard all the same.
TEST_F(JackMidi, AnInputConnectedAfterTheStartIsDispatched)
{
    IMultiMediaMidi* midi = Make();
    ASSERT_NE(midi, nullptr);
    ASSERT_EQ(midi->GetInDeviceCount(), 0);
    JackMidiClient late("q9late", false, true);
    ASSERT_TRUE(late.Opened());
    ASSERT_EQ(server->Tool("jack_connect q9late:out standhost-midi:midi_in"), 0);
    late.Play({0x90, 0x3C, 0x64});
    ASSERT_TRUE(document.WaitCalls(1));
    EXPECT_EQ(document.Calls()[0], (DispatchRecorder::Call {1, 0, 0x3C, 0x64}));
    Close();
}

// A player's flood: 10,000 messages a second, every note played and
// ended. Through echoes each one, so no note is left on downstream. A
// server that dropped a cycle on a loaded machine loses what was in it, on
// the way in or on the way out: the flood is played again as often as the
// job allows, and each failed take tells what was lost and the server's
// xruns.
TEST_F(JackMidi, ThroughEchoesEveryMessageOfAFlood)
{
    IMultiMediaMidi* midi = KeysToSink();
    ASSERT_NE(midi, nullptr);
    ASSERT_TRUE(ThroughCarries(midi));
    constexpr int kSlices = 200;
    constexpr int kPairsPerSlice = 50;  // 100 messages each 10 ms
    constexpr std::size_t kSent = 2 * kSlices * kPairsPerSlice;
    EXPECT_EQ(Paced([&](int) -> std::string {
        const std::size_t heardBefore = document.Calls().size();
        const std::size_t echoedBefore = sink->Received(0, 0).size();
        const int xrunsBefore = sink->Xruns();
        const auto started = std::chrono::steady_clock::now();
        for (int slice = 0; slice < kSlices; ++slice) {
            for (int i = 0; i < kPairsPerSlice; ++i) {
                const std::uint8_t note = std::uint8_t((slice * kPairsPerSlice + i) % 128);
                keys->Play({0x90, note, 0x64});
                keys->Play({0x80, note, 0x00});
            }
            std::this_thread::sleep_until(started + std::chrono::milliseconds(10 * (slice + 1)));
        }
        document.WaitCalls(heardBefore + kSent);
        const std::vector<DispatchRecorder::Call> calls = document.Calls();
        const std::size_t heard = calls.size() - heardBefore;
        const std::vector<Bytes> echoes = sink->Received(echoedBefore + heard, 30);
        const std::size_t echoed = echoes.size() - echoedBefore;
        std::vector<int> sounding(128, 0);
        for (std::size_t i = echoedBefore; i < echoes.size(); ++i)
            if (echoes[i].size() == 3)
                sounding[echoes[i][1]] += echoes[i][0] == 0x90 ? 1 : -1;
        std::vector<int> played(128, 0);
        for (std::size_t i = heardBefore; i < calls.size(); ++i)
            played[calls[i].data1] += calls[i].type == 1 ? 1 : -1;
        std::ostringstream failure;
        // What a dropped cycle took before the driver heard it is not
        // echoed; every message the driver heard is.
        if (heard <= kSent * 9 / 10)
            failure << "the driver heard " << heard << " of " << kSent << "; ";
        if (echoed != heard)
            failure << echoed << " echoed of the " << heard << " heard; ";
        if (sounding != played)
            failure << "the receiver is left with other notes than the driver heard; ";
        if (!failure.str().empty())
            failure << server->Xruns(sink->Xruns() - xrunsBefore);
        return failure.str();
    }),
        "");
    Close();
}

}  // namespace
