/*
 * Tests the multimedia MIDI driver against a fake backend whose ports are listed by name, with a
 * recorder standing in for the document that receives dispatched messages. Each test builds a
 * driver, either through Make or directly, and drives it: it opens and closes ports, sends packed
 * messages, plays bytes into inputs or hands over a remade backend. It then checks the backend's
 * recorded opens and writes, the recorded dispatch calls, the shown messages and the port names
 * written back to settings.
 */
#include "FakeMidiBackend.h"
#include "IMidiInOut.h"
#include "MidiFixture.h"
#include "MidiOutActivity.h"
#include "TMultiMediaMidi.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Make builds a new driver on a fresh fake backend, so tests that call it twice must reset midi in
// between.
class Driver : public MidiFixture {
protected:
    // Ports "keys:out", "pads:out", "keys:out" again (a second device of
    // that name) in; "synth:in", "keys:in", "rec:in" out.
    void Make()
    {
        auto backend = std::make_unique<FakeMidiBackend>(std::vector<std::string> {"keys:out", "pads:out", "keys:out"},
            std::vector<std::string> {"synth:in", "keys:in", "rec:in"});
        // Kept before the move, so the test can still reach the backend after the driver takes
        // ownership of it.
        ports = backend.get();
        ports->refuseOpenOut = refuseOpenOut;
        // The driver reads the stored port names and opens them while it is built, so settings and
        // refuseOpenOut must be set before Make.
        midi = std::make_unique<TMultiMediaMidi>(&document, std::move(backend));
    }

    // Output indices the fake refuses to open; Make copies the set, so changes to it after Make do
    // not reach the backend.
    std::set<int> refuseOpenOut;
    DispatchRecorder document;
    FakeMidiBackend* ports = nullptr;
    std::unique_ptr<TMultiMediaMidi> midi;
};

TEST_F(Driver, StoredPortsOpenUpToTheFirstGapAndEachDeviceOnce)
{
    WriteRegistryString("Midi1", "keys:out");
    // Names a device that is already open, so it opens nothing: in 0 appears only once in the
    // expected opens.
    WriteRegistryString("Midi2", "keys:out");
    WriteRegistryString("Midi3", "gone:out");
    WriteRegistryString("Midi4", "pads:out");
    // Midi5 is never written, so reading stops after Midi4 and this entry is never opened.
    WriteRegistryString("Midi6", "pads:out");
    WriteRegistryString("MidiOut1", "synth:in");
    WriteRegistryString("MidiOut2", "rec:in");
    // The fake refuses output 0 (synth:in); its open is still attempted and recorded, and that
    // failure is the one message shown.
    refuseOpenOut = {0};
    Make();
    EXPECT_EQ(ports->Opens(), (std::vector<std::string> {"in 0", "in 1", "out 0", "out 2"}));
    ASSERT_EQ(midi->GetOpenInDeviceCount(), 2);
    EXPECT_STREQ(midi->GetOpenInDeviceName(0).Text(), "keys:out");
    EXPECT_STREQ(midi->GetOpenInDeviceName(1).Text(), "pads:out");
    ASSERT_EQ(midi->GetOpenOutDeviceCount(), 1);
    auto shown = msgbox::Recorded();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Could not open the MIDI port synth:in.\nIt is probably in use by another program.");
    // Destroying the driver writes the open ports back from number 1 with no gaps, so Midi3 and
    // Midi6 become (none).
    midi.reset();
    EXPECT_EQ(Stored("Midi1"), "keys:out");
    EXPECT_EQ(Stored("Midi2"), "pads:out");
    EXPECT_EQ(Stored("Midi3"), "(none)");
    EXPECT_EQ(Stored("Midi6"), "(none)");
    EXPECT_EQ(Stored("MidiOut1"), "rec:in");
    EXPECT_EQ(Stored("MidiOut2"), "(none)");
}

TEST_F(Driver, WithoutDevicesTheListsAreEmptyAndNothingIsShown)
{
    WriteRegistryString("Midi1", "keys:out");
    // A null backend gives a driver with no devices: opening answers -1, Send writes nothing and
    // no message is shown, although Midi1 names a port.
    TMultiMediaMidi empty(&document, nullptr);
    EXPECT_EQ(empty.GetInDeviceCount(), 0);
    EXPECT_EQ(empty.GetOutDeviceCount(), 0);
    EXPECT_EQ(empty.OpenInDevice(0), -1);
    empty.Send(0, 0x403C90);
    EXPECT_TRUE(msgbox::Recorded().empty());
    EXPECT_EQ(empty.GetKind(), 5);
}

TEST_F(Driver, OpensAndClosesAnswerAsThePortsDo)
{
    Make();
    // Set on the backend directly, so it applies although Make has already run.
    ports->refuseCloseIn = {1};
    // Braced initialization runs the calls in order, so each answer depends on the ones before it:
    // opening keys again answers 2, and closing pads, which is refused, answers 5.
    struct Case {
        const char* what;
        int answer;
        int expected;
    } cases[] = {
        {"open keys", midi->OpenInDevice(0), 0},
        {"open keys again", midi->OpenInDevice(0), 2},
        {"open no such device", midi->OpenInDevice(7), -1},
        {"open pads", midi->OpenInDevice(1), 0},
        {"close pads, refused", midi->CloseInDevice(1), 5},
        {"close a closed device", midi->CloseInDevice(2), -1},
        {"close keys", midi->CloseInDevice(0), 0},
        {"open synth", midi->OpenOutDevice(0), 0},
        {"open synth again", midi->OpenOutDevice(0), 2},
        {"close rec, never open", midi->CloseOutDevice(2), -1},
        {"id of the second keys:out", midi->GetInDeviceId("keys:out"), 0},
        {"id of nothing", midi->GetOutDeviceId("nothing"), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.what;
    ASSERT_EQ(midi->GetOpenInDeviceCount(), 1) << "a port whose close failed stays open";
    EXPECT_STREQ(midi->GetOpenInDeviceName(0).Text(), "pads:out");
    // SaveSettings writes the open list without destroying the driver, so Midi1 holds pads:out,
    // the only input still open.
    midi->SaveSettings();
    EXPECT_EQ(Stored("Midi1"), "pads:out");
}

TEST_F(Driver, SendAddressesOutputsThroughTheOutputFilter)
{
    Make();
    // rec:in is opened first, so port 1 addresses output 2 and port 2 addresses output 0, while
    // port 0 addresses every open output.
    midi->OpenOutDevice(2);
    midi->OpenOutDevice(0);
    // With this filter word the control change 0x7F07B0 is dropped, while notes, program changes
    // and clocks go out; the status is the low byte of a message, followed by its data bytes.
    midi->SetFilterWord(0x20000);
    struct Case {
        int port;
        std::uint32_t message;
        std::vector<int> outputs;
        Bytes bytes;
        const char* what;
    } cases[] = {
        {0, 0x403C90, {2, 0}, {0x90, 0x3C, 0x40}, "a note to every output"},
        {2, 0x403C80, {0}, {0x80, 0x3C, 0x40}, "to the second open output"},
        {3, 0x403C90, {}, {}, "beyond the open outputs"},
        {0, 0x7F07B0, {}, {}, "a filtered control change"},
        {1, 0x7705C0, {2}, {0xC0, 0x05}, "a program change has one data byte"},
        {0, 0x00403C, {}, {}, "a stray data byte never goes out"},
        {0, 0x0000F8, {2, 0}, {0xF8}, "a timing clock is one byte"},
    };
    for (const Case& c : cases) {
        // Each case starts with no writes and a drained activity flag, so activity reads 1 exactly
        // when this case wrote something.
        ports->ClearWrites();
        TakeMidiOutActivity();
        midi->Send(c.port, c.message);
        auto writes = ports->Writes();
        ASSERT_EQ(writes.size(), c.outputs.size()) << c.what;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].output, c.outputs[i]) << c.what;
            EXPECT_EQ(writes[i].bytes, c.bytes) << c.what;
            EXPECT_NE(writes[i].lane, 0) << "lane 0 is the MIDI thread's";
        }
        EXPECT_EQ(TakeMidiOutActivity(), c.outputs.empty() ? 0 : 1) << c.what;
    }
}

TEST_F(Driver, EveryShortMessageIsDispatchedAndSysExGoesToTheRing)
{
    Make();
    midi->OpenInDevice(0);
    midi->OpenInDevice(1);
    // Running status, a clock between the data bytes of a note, a
    // system-exclusive message across packets, a stray data byte.
    ports->Play(0, {0x90, 0x3C, 0xF8, 0x64, 0x3E, 0x00, 0x05});
    ports->Play(1, {0xF0, 0x01});
    ports->Play(1, {0x02, 0xF7, 0xC1, 0x07});
    // The four dispatches are the clock, the note 0x3C 0x64 that the clock interrupted, 0x3E 0x00
    // by running status, and 0xC1 0x07; the stray 0x05 and the system-exclusive bytes are not
    // dispatched.
    ASSERT_TRUE(document.WaitCalls(4));
    // The wait returns at four calls; the pause gives any unexpected extra call time to arrive
    // before the list is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(document.Calls(),
        (std::vector<DispatchRecorder::Call> {{7, 8, 0, 0}, {1, 0, 0x3C, 0x64}, {1, 0, 0x3E, 0}, {4, 1, 7, 0}}));
    // The ring holds F0 01 02, gathered across both packets; the closing F7 is not stored.
    ASSERT_EQ(midi->GetSysExLength(), 3);
    Bytes sysEx(3);
    midi->ReadSysEx(sysEx.data());
    EXPECT_EQ(sysEx, (Bytes {0xF0, 0x01, 0x02}));
    EXPECT_TRUE(ports->Writes().empty()) << "no echo without Through";
}

TEST_F(Driver, ThroughEchoesFirstUnfilteredAndNeverBackToAnInputsClient)
{
    Make();
    midi->OpenInDevice(0);
    midi->OpenOutDevice(0);
    midi->OpenOutDevice(1);
    midi->SetThrough(1);
    midi->SetFilterWord(0x20002);
    // Input 0 is keys:out, so only output 0 (synth:in) receives echoes: the control change on lane
    // 0 and the system-exclusive message.
    ports->Play(0, {0xB0, 0x07, 0x40, 0xF0, 0x7E, 0x01, 0xF7});
    ASSERT_TRUE(ports->WaitWrites(2));
    ASSERT_TRUE(document.WaitCalls(1));
    auto writes = ports->Writes();
    ASSERT_EQ(writes.size(), 2u) << "keys:in leads back to the client of keys:out";
    EXPECT_EQ(writes[0].output, 0);
    EXPECT_EQ(writes[0].lane, 0);
    EXPECT_EQ(writes[0].bytes, (Bytes {0xB0, 0x07, 0x40})) << "echoed whatever the filters say";
    EXPECT_EQ(writes[1].bytes, (Bytes {0xF0, 0x7E, 0x01, 0xF7})) << "system-exclusive echoed whole";
    EXPECT_EQ(document.Calls()[0], (DispatchRecorder::Call {3, 0, 7, 0x40}));
    // As in the previous test, the ring keeps the system-exclusive message without its closing F7:
    // three of its four bytes.
    EXPECT_EQ(midi->GetSysExLength(), 3);
}

// What MIDI Through passed on and nothing ended since is ended on an output
// before it closes, by the dialog or at exit; notes ended on the way, or by
// all notes off on their channel, are not.
TEST_F(Driver, NotesPassedOnByThroughEndBeforeTheirOutputCloses)
{
    struct Case {
        const char* what;
        std::function<void(TMultiMediaMidi&)> close;
        std::vector<int> outputs;
    };
    const Case cases[] = {
        {"the output switched off", [](TMultiMediaMidi& m) { m.CloseOutDevice(0); }, {0}},
        {"exit", [](TMultiMediaMidi& m) { m.CloseAll(); }, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make();
        midi->OpenInDevice(0);
        midi->OpenOutDevice(0);
        midi->OpenOutDevice(1);
        midi->OpenOutDevice(2);
        midi->SetThrough(1);
        // Of these, only 60 on channel 0 and 64 on channel 1 are still sounding at the close,
        // because 67 was ended and controller 123 on channel 2 ended 40 and 41. Each of the seven
        // messages echoes to outputs 0 and 2, making fourteen writes.
        ports->Play(
            0, {0x90, 60, 100, 0x91, 64, 90, 0x92, 40, 80, 0x90, 67, 70, 0x80, 67, 0, 0x92, 41, 80, 0xB2, 123, 0});
        ASSERT_TRUE(ports->WaitWrites(14));
        // Dropping the echoes leaves only the note-offs that the close itself sends to be checked.
        ports->ClearWrites();
        c.close(*midi);
        std::vector<FakeMidiBackend::Written> offs = ports->Writes();
        std::vector<int> outputs;
        for (const auto& w : offs)
            if (std::find(outputs.begin(), outputs.end(), w.output) == outputs.end())
                outputs.push_back(w.output);
        std::sort(outputs.begin(), outputs.end());
        EXPECT_EQ(outputs, c.outputs) << "keys:in leads back to the client of keys:out";
        // Two note-offs per closed output: one on the output switched off, two at exit.
        ASSERT_EQ(offs.size(), 2 * c.outputs.size());
        EXPECT_EQ(offs[0].bytes, (Bytes {0x80, 60, 0}));
        EXPECT_EQ(offs[1].bytes, (Bytes {0x81, 64, 0}));
        // Destroyed each round, so the next Make starts with no open ports and no notes
        // remembered.
        midi.reset();
    }
}

// Sees how many echoes had gone out when each message was dispatched.
class EchoWitness : public IMidiDispatch {
public:
    // Records the write count at each dispatch, so seen {1, 2} shows that each message's echo was
    // written before it was dispatched.
    void DispatchMidi(int, int, int, int) override { seen.push_back(ports->Writes().size()); }
    FakeMidiBackend* ports = nullptr;
    std::vector<std::size_t> seen;
};

TEST_F(Driver, ThroughEchoesBeforeTheDispatch)
{
    auto backend =
        std::make_unique<FakeMidiBackend>(std::vector<std::string> {"keys:out"}, std::vector<std::string> {"synth:in"});
    EchoWitness witness;
    witness.ports = backend.get();
    WriteRegistryString("Midi1", "keys:out");
    WriteRegistryString("MidiOut1", "synth:in");
    // Through and both ports come only from settings, so the driver built next opens them and
    // echoes from its start.
    WriteRegistryInt("MIDI Through", 1);
    TMultiMediaMidi echoing(&witness, std::move(backend));
    witness.ports->Play(0, {0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00});
    ASSERT_TRUE(witness.ports->WaitWrites(2));
    // CloseAll ends the driver's work before seen is compared.
    echoing.CloseAll();
    EXPECT_EQ(witness.seen, (std::vector<std::size_t> {1, 2}));
}

TEST_F(Driver, ThroughEchoIsRateBounded)
{
    Make();
    midi->OpenInDevice(1);
    midi->OpenOutDevice(0);
    midi->SetThrough(1);
    constexpr int kNotes = 20000;
    auto started = std::chrono::steady_clock::now();
    Bytes burst;
    for (int i = 0; i < kNotes; ++i)
        burst.insert(burst.end(), {0x90, std::uint8_t(i & 0x7F), 0x40});
    ports->Play(1, burst);
    ASSERT_TRUE(document.WaitCalls(kNotes));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The echoes may reach the burst allowance plus the steady rate over the elapsed time, with 10
    // to spare: after 0.5 s the bound is kEchoBurst + kEchoesPerSecond * 0.5 + 10.
    double bound = TMultiMediaMidi::kEchoBurst + TMultiMediaMidi::kEchoesPerSecond * seconds + 10;
    EXPECT_LE(double(ports->Writes().size()), bound) << "every message is dispatched, not every one echoed";
    EXPECT_GT(ports->Writes().size(), 0u);
}

// How many notes a receiver of these writes is left sounding.
int Sounding(const std::vector<FakeMidiBackend::Written>& writes)
{
    // Indexed by note number alone, across channels; writes that are not three bytes long, or are
    // not note messages, are passed over.
    std::vector<bool> on(128, false);
    for (const auto& write : writes)
        if (write.bytes.size() == 3 && (write.bytes[0] & 0xE0) == 0x80)
            on[write.bytes[1]] = write.bytes[0] == 0x90 && write.bytes[2] > 0;
    return int(std::count(on.begin(), on.end(), true));
}

// A burst as a long period delivers it, and a flood as a loop makes it:
// what a player sends is echoed whole; a flood is bounded but every message
// that ends a note still goes out.
TEST_F(Driver, ThroughEchoesWhatAPlayerSendsAndEveryEndOfANote)
{
    struct Case {
        int pairs;
        bool whole;
    };
    // 1001 pairs make 2003 messages, all of which must be echoed; twice kEchoBurst pairs are a
    // flood, and fewer writes than messages are expected.
    for (Case c : {Case {1001, true}, Case {2 * TMultiMediaMidi::kEchoBurst, false}}) {
        auto backend = std::make_unique<FakeMidiBackend>(
            std::vector<std::string> {"keys:out"}, std::vector<std::string> {"synth:in"});
        FakeMidiBackend* synth = backend.get();
        DispatchRecorder played;
        TMultiMediaMidi echoing(&played, std::move(backend));
        echoing.OpenInDevice(0);
        echoing.OpenOutDevice(0);
        echoing.SetThrough(1);
        Bytes burst;
        for (int i = 0; i < c.pairs; ++i) {
            const std::uint8_t note = std::uint8_t(i & 0x7F);
            // Each pair is a note-on followed by its end, written as a note-on of velocity 0, so
            // the ends must go out even when the flood is cut.
            burst.insert(burst.end(), {0x90, note, 0x40, 0x90, note, 0x00});
        }
        // All notes off (controller 123 on channel 0) comes last and must be the last write.
        burst.insert(burst.end(), {0xB0, 0x7B, 0x00});
        const std::size_t sent = 2 * std::size_t(c.pairs) + 1;
        synth->Play(0, burst);
        ASSERT_TRUE(played.WaitCalls(sent));
        echoing.CloseAll();
        auto writes = synth->Writes();
        if (c.whole)
            EXPECT_EQ(writes.size(), sent) << c.pairs << " pairs";
        else
            EXPECT_LT(writes.size(), sent) << "a flood is bounded";
        EXPECT_EQ(Sounding(writes), 0) << c.pairs << " pairs";
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back().bytes, (Bytes {0xB0, 0x7B, 0x00})) << "all notes off is echoed";
    }
}

// The highest real-time priority among this process's threads (0 when none
// runs in real time), as the system reports it.
int HighestRealTimePriority()
{
    int highest = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name in parentheses may contain spaces or ')', so counting starts after the
        // last ')' and its space, where the state, field 3, begins.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        // From the state (the third field) on to the real-time priority (the 40th).
        for (int n = 3; n <= 40 && fields >> field; ++n)
            if (n == 40)
                highest = std::max(highest, std::stoi(field));
    }
    return highest;
}

// A busy MIDI input must never outrank the sound: the MIDI thread runs at
// most at the priority of JACK's client process threads on a server of the
// default priority (10, its clients 5).
TEST_F(Driver, TheMidiThreadNeverOutranksTheAudioThreads)
{
    constexpr int kJackClients = 5;
    // No thread runs in real time before the driver is made, so any priority seen after Make comes
    // from the threads the driver starts.
    ASSERT_EQ(HighestRealTimePriority(), 0);
    Make();
    EXPECT_LE(HighestRealTimePriority(), kJackClients);
}

TEST_F(Driver, CloseAllKeepsTheOpenListsAndEndsTheWork)
{
    Make();
    midi->OpenInDevice(0);
    midi->OpenOutDevice(2);
    midi->CloseAll();
    // Start after CloseAll does not bring back the work: the open lists still hold the ports, yet
    // a Send writes nothing.
    midi->Start();
    EXPECT_EQ(midi->GetOpenInDeviceCount(), 1);
    ports->ClearWrites();
    midi->Send(0, 0x403C90);
    EXPECT_TRUE(ports->Writes().empty());
    EXPECT_EQ(midi->OpenInDevice(1), 1);
    // The kept lists are what gets stored: keys:out and rec:in, although their work has ended.
    midi.reset();
    EXPECT_EQ(Stored("Midi1"), "keys:out");
    EXPECT_EQ(Stored("MidiOut1"), "rec:in");
}

// Ports whose server went away open again on a backend made anew, the
// stored ones as at start, and carry what is sent and played; ports that
// stand, or a server that does not answer yet, are left as they are.
TEST_F(Driver, PortsOfAServerThatWentAwayOpenAgainOnABackendMadeAnew)
{
    WriteRegistryString("Midi1", "pads:out");
    WriteRegistryString("MidiOut1", "rec:in");
    Make();
    auto made = std::make_unique<FakeMidiBackend>(
        std::vector<std::string> {"pads:out"}, std::vector<std::string> {"synth:in", "rec:in"});
    FakeMidiBackend* again = made.get();
    ports->remade = std::move(made);
    // The server still answers, so Reopen keeps the current backend and leaves remade untaken.
    midi->Reopen();
    EXPECT_NE(ports->remade, nullptr) << "ports that stand are kept";
    // With the server gone and no remade backend, Reopen has nothing to open on, and only the
    // first opens stay recorded.
    ports->serverGone = true;
    made = std::move(ports->remade);
    midi->Reopen();
    EXPECT_EQ(ports->Opens(), (std::vector<std::string> {"in 1", "out 2"})) << "no server answers yet";
    ports->remade = std::move(made);
    // Now the remade backend is taken, and the stored ports open on it by name at its own indices:
    // pads:out as input 0, rec:in as output 1.
    midi->Reopen();
    // ports points at a backend that is no longer the driver's, so it is cleared before anything
    // else could use it.
    ports = nullptr;
    EXPECT_EQ(again->Opens(), (std::vector<std::string> {"in 0", "out 1"}));
    EXPECT_STREQ(midi->GetOpenInDeviceName(0).Text(), "pads:out");
    EXPECT_STREQ(midi->GetOpenOutDeviceName(0).Text(), "rec:in");
    midi->Send(0, 0x403C90);
    ASSERT_EQ(again->Writes().size(), 1u);
    // Port 0 sends to every open output, and the only one is rec:in, index 1 on the new backend.
    EXPECT_EQ(again->Writes()[0].output, 1);
    again->Play(0, {0x90, 0x3C, 0x64});
    ASSERT_TRUE(document.WaitCalls(1));
    EXPECT_EQ(document.Calls(), (std::vector<DispatchRecorder::Call> {{1, 0, 0x3C, 0x64}}));
}

// Ports that were open when their server went away, whose clients the
// server that answers again does not have yet, stay stored, so that the
// next start opens them; one the user closes afterwards does not.
TEST_F(Driver, PortsLostWithTheirServerStayStored)
{
    WriteRegistryString("Midi1", "keys:out");
    WriteRegistryString("Midi2", "pads:out");
    WriteRegistryString("MidiOut1", "synth:in");
    WriteRegistryString("MidiOut2", "rec:in");
    Make();
    ports->serverGone = true;
    // The answering server has only pads:out and rec:in, so keys:out and synth:in are lost rather
    // than closed by the user.
    ports->remade =
        std::make_unique<FakeMidiBackend>(std::vector<std::string> {"pads:out"}, std::vector<std::string> {"rec:in"});
    midi->Reopen();
    ports = nullptr;
    ASSERT_EQ(midi->GetOpenInDeviceCount(), 1);
    ASSERT_EQ(midi->GetOpenOutDeviceCount(), 1);
    midi->SaveSettings();
    // SaveSettings lists the open ports first, then those lost with the server.
    EXPECT_EQ(Stored("Midi1"), "pads:out");
    EXPECT_EQ(Stored("Midi2"), "keys:out") << "lost with the server";
    EXPECT_EQ(Stored("MidiOut1"), "rec:in");
    EXPECT_EQ(Stored("MidiOut2"), "synth:in") << "lost with the server";
    // Closing rec:in drops it from the stored list, and synth:in, lost with the server, moves up
    // to MidiOut1.
    midi->CloseOutDevice(midi->GetOutDeviceId("rec:in"));
    midi.reset();
    EXPECT_EQ(Stored("Midi1"), "pads:out");
    EXPECT_EQ(Stored("Midi2"), "keys:out");
    EXPECT_EQ(Stored("MidiOut1"), "synth:in");
    EXPECT_EQ(Stored("MidiOut2"), "(none)") << "closed by the user";
}

TEST_F(Driver, TheFactoryFallsBackToADriverWithoutDevices)
{
    // Selects no backend, so the factory's driver has no devices, shows nothing and answers the
    // same kind as a driver made with a null backend.
    setenv("Q9_MIDI_BACKEND", "none", 1);
    IMidiInOut* driver = CreateMidiDriver(&document);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetKind(), 5);
    EXPECT_EQ(dynamic_cast<IMultiMediaMidi*>(driver)->GetInDeviceCount(), 0);
    driver->Destroy();
    EXPECT_TRUE(msgbox::Recorded().empty());
    // Unset, so later tests in the same process do not see it.
    unsetenv("Q9_MIDI_BACKEND");
}

}  // namespace
