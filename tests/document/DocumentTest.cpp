/*
 * Tests the document class KEnsemble on the doubles of TDocumentRig, whose log records each call
 * its parts receive. The fixture points the settings at a temporary folder, opens the registry key
 * and records message boxes instead of showing them. Make builds a document and clears the log, so
 * each test sees only what it causes. The cases cover the order of building and teardown, MIDI
 * routing by manual, the byte packing of outgoing messages, nested suspends, rate arithmetic and
 * undo settings read at construction.
 */
#include "DocumentDoubles.h"
#include "IFileName.h"
#include "KEnsembleUndo.h"
#include "MessageSink.h"
#include "Registry.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A fresh settings folder and recorded messages for every test.
class Document : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the registry key is opened, so every setting the tests write lands in this
        // test's own folder.
        setenv("Q9_CONFIG_DIR", settings_.path().c_str(), 1);
        OpenAppRegistryKey("Q9");
        // Message boxes are recorded, and any left from an earlier test are dropped.
        msgbox::Use(msgbox::Backend::Record);
        msgbox::ClearRecorded();
    }
    // Restores the backend that takes its choice from the environment.
    void TearDown() override { msgbox::Use(msgbox::Backend::Environment); }

    // The document, with its construction left out of the log.
    std::unique_ptr<KEnsemble> Make(TDocumentRig& rig)
    {
        auto document = std::make_unique<KEnsemble>(&rig.host, rig.Parts());
        rig.log.Clear();
        return document;
    }

    static std::string LastSessionPath()
    {
        // Built the same way as the path the document saves its last session to, so it matches
        // both the log entry and the error text.
        TStr folder;
        IFileName::ProgramPath()->GetProgramDirectory(folder);
        return std::string(folder.Text()) + "/LastSession.q9s";
    }

private:
    // Constructed with the fixture, before SetUp reads its path.
    TemporaryFolder settings_ {"q9-document"};
};

TEST_F(Document, BuildsAndTearsDownItsPartsInOrder)
{
    TDocumentRig rig;
    {
        KEnsemble document(&rig.host, rig.Parts());
        // Parts are made plug-in first, then driver, player and clock.
        EXPECT_EQ(rig.log.Entries(), (Log {"plug-in made", "driver made", "player made", "clock made"}));
        ASSERT_NE(document.GetAudioPort(), nullptr);
        EXPECT_EQ(document.GetAudioPort()->GetPortType(), kSilentPort);
        EXPECT_EQ(document.GetRateFactor()->GetValue(), 1.0f);
        EXPECT_FALSE(document.IsSuspended());
        // Cleared inside the scope so the expected list below holds only the destructor's calls.
        rig.log.Clear();
    }
    // The port stops (mains off) before the session is saved, and the
    // plug-in is unloaded last but one.
    EXPECT_EQ(rig.log.Entries(),
        (Log {"plug-in suspend", "driver suspend", "driver kind", "save session " + LastSessionPath(), "driver deleted",
            "clock deleted", "plug-in unloaded", "player deleted"}));
}

TEST_F(Document, APlugInThatDoesNotLoadLeavesTheDocumentEmpty)
{
    // false makes the plug-in fail to load; the other parts are then never made.
    TDocumentRig rig(false);
    {
        KEnsemble document(&rig.host, rig.Parts());
        EXPECT_EQ(document.GetMidiDriver(), nullptr);
        EXPECT_EQ(document.GetAudioPort(), nullptr);
        EXPECT_EQ(document.GetMidiPlayer(), nullptr);
        EXPECT_EQ(document.GetMidiClock(), nullptr);
        // None of these calls may reach a part: the log holds only the plug-in's making and
        // unloading.
        document.DispatchMidi(1, 0, 60, 100);
        document.PlayNote(60, 100);
        document.StartAudio();
    }
    EXPECT_EQ(rig.log.Entries(), (Log {"plug-in made", "plug-in unloaded"}));
}

// A last session that cannot be written is reported; the plug-in is still
// unloaded and nothing escapes the destructor.
TEST_F(Document, AFailedLastSessionSaveStillUnloads)
{
    TDocumentRig rig;
    // Makes the host's session save fail inside the destructor.
    rig.host.failSave = true;
    EXPECT_NO_THROW({ KEnsemble document(&rig.host, rig.Parts()); });
    const Log log = rig.log.Entries();
    // Teardown still runs to its end: the player is deleted last.
    EXPECT_EQ(log.back(), "player deleted");
    EXPECT_NE(std::find(log.begin(), log.end(), "plug-in unloaded"), log.end());
    ASSERT_EQ(msgbox::Recorded().size(), 1u);
    // The single recorded message names the same path the session would have been written to.
    EXPECT_EQ(msgbox::Recorded()[0].text, "Cannot open file " + LastSessionPath() + ".");
}

TEST_F(Document, DispatchesMidiByManual)
{
    struct Case {
        const char* what;
        int upper, lower, pedal, accept;
        bool suspended;
        int type, channel, data1, data2;
        Log expected;
    };
    // Each row sets the manuals' channels and the filter's answer, then dispatches one event; a
    // queue entry reads type, manual index (0 upper, 1 lower, 2 pedal), data1, data2, once for
    // each manual on the channel. Type 7 carries a system message in the channel field: 8 timing
    // clock, 10 start, 12 stop, 2 song position. Song position 3, 1 is 3 + 1 × 128 = 131
    // sixteenths, and 131 × 6 = 786 clocks. While suspended no clock tick is logged, and with the
    // pedal on channel 8 the clock is queued for manual 2.
    const Case cases[] = {
        {"no manual on channel 4", 0, 1, 2, 1, false, 1, 4, 60, 100, {}},
        {"upper manual", 0, 1, 2, 1, false, 1, 0, 60, 100, {"queue 1 0 60 100"}},
        {"pedal", 0, 1, 2, 1, false, 3, 2, 7, 90, {"queue 3 2 7 90"}},
        {"shared channel queues twice", 0, 0, 2, 1, false, 1, 0, 60, 100, {"queue 1 0 60 100", "queue 1 1 60 100"}},
        {"all three on one channel", 5, 5, 5, 1, false, 0, 5, 1, 2,
            {"queue 0 0 1 2", "queue 0 1 1 2", "queue 0 2 1 2"}},
        {"filter refuses", 0, 1, 2, 0, false, 1, 0, 60, 100, {}},
        {"timing clock", 0, 1, 2, 1, false, 7, 8, 0, 0, {"clock tick 0"}},
        {"timing clock while suspended, queued for pedal", 0, 1, 8, 1, true, 7, 8, 0, 0, {"queue 7 2 0 0"}},
        {"start", 0, 1, 2, 1, false, 7, 10, 0, 0, {"clock start 0"}},
        {"song position", 0, 1, 2, 1, false, 7, 2, 3, 1, {"clock song position 0 786", "queue 7 2 3 1"}},
        {"stop feeds no clock", 0, 1, 2, 1, false, 7, 12, 0, 0, {}},
        {"refused clock feeds nothing", 0, 1, 2, 0, false, 7, 8, 0, 0, {}},
    };
    TDocumentRig rig;
    auto document = Make(rig);
    for (const Case& c : cases) {
        rig.midi->upper = c.upper;
        rig.midi->lower = c.lower;
        rig.midi->pedal = c.pedal;
        rig.midi->accept = c.accept;
        // The suspension wraps only the dispatch, so the next row starts resumed.
        if (c.suspended)
            document->EnterSuspend();
        document->DispatchMidi(c.type, c.channel, c.data1, c.data2);
        if (c.suspended)
            document->LeaveSuspend();
        EXPECT_EQ(rig.log.Entries(), c.expected) << c.what;
        rig.log.Clear();
    }
}

TEST_F(Document, SendersAndTheComputerKeyboard)
{
    struct Case {
        const char* what;
        void (*send)(KEnsemble&, int port);
        int port;
        Log expected;
    };
    // A sent message is logged as its port and three hex bytes, the last data byte first and the
    // status last: control change on channel 1, controller 7, value 100 gives 0xB1, 0x07, 0x64,
    // logged as 6407B1. Port -1 queues the event into the document instead of sending it. In the
    // masked row, channel 0x13 keeps its low nibble 3 and data bytes 0xFF become 0x7F.
    const Case cases[] = {
        {"control change out", [](KEnsemble& d, int p) { d.SendControlChange(p, 1, 7, 100); }, 2, {"send 2 6407B1"}},
        {"control change in", [](KEnsemble& d, int p) { d.SendControlChange(p, 1, 7, 100); }, -1, {"queue 3 1 7 100"}},
        {"program change has one data byte", [](KEnsemble& d, int p) { d.SendProgramChange(p, 0, 5); }, 0,
            {"send 0 0005C0"}},
        {"pitch bend", [](KEnsemble& d, int p) { d.SendPitchBend(p, 0, 0, 64); }, 1, {"send 1 4000E0"}},
        {"note on", [](KEnsemble& d, int p) { d.SendNoteOn(p, 2, 36, 127); }, 0, {"send 0 7F2492"}},
        {"note off in", [](KEnsemble& d, int p) { d.SendNoteOff(p, 0, 36, 0); }, -1, {"queue 0 0 36 0"}},
        {"poly pressure", [](KEnsemble& d, int p) { d.SendPolyPressure(p, 0, 36, 5); }, 0, {"send 0 0524A0"}},
        {"channel pressure", [](KEnsemble& d, int p) { d.SendChannelPressure(p, 0, 9); }, 0, {"send 0 0009D0"}},
        {"data masked", [](KEnsemble& d, int p) { d.SendNoteOn(p, 0x13, 0xFF, 0xFF); }, 0, {"send 0 7F7F93"}},
    };
    TDocumentRig rig;
    auto document = Make(rig);
    for (const Case& c : cases) {
        c.send(*document, c.port);
        EXPECT_EQ(rig.log.Entries(), c.expected) << c.what;
        rig.log.Clear();
    }
    // With the upper manual on channel 3, PlayNote sends note on 0x93 with note 0x3C and velocity
    // 0x40 on port 0, and also queues it for manual 0.
    rig.midi->upper = 3;
    document->PlayNote(60, 64);
    EXPECT_EQ(rig.log.Entries(), (Log {"send 0 403C93", "queue 1 0 60 64"}));
}

TEST_F(Document, SuspendsNestAndRatesAreObservable)
{
    TDocumentRig rig;
    auto document = Make(rig);
    // Two enters need two leaves: the document stays suspended until both are left.
    document->EnterSuspend();
    document->EnterSuspend();
    document->LeaveSuspend();
    EXPECT_TRUE(document->IsSuspended());
    document->LeaveSuspend();
    EXPECT_FALSE(document->IsSuspended());

    document->GetSampleRate()->SetValue(44100.0f, nullptr);
    // The sample rate times the factor: 44100 × 0.75 = 33075 and 44100 × 1.5 = 66150.
    EXPECT_STREQ(document->FormatRate(0.75f).Text(), "33075");
    EXPECT_STREQ(document->FormatRate(1.5f).Text(), "66150");
    document->GetRateFactor()->SetValue(2.0f, nullptr);
    // The effective rate multiplies the same way: 44100 × 2 = 88200.
    EXPECT_EQ(document->GetEffectiveRate(), 88200.0f);
    // Nothing checks the two values' range.
    EXPECT_EQ(document->GetRateFactor()->InRange(2.0f), 0);
}

// Switching rebuilds the port even to the same type: the old one is stopped
// (mains off), the new one started and resumed (rate, mains on).
TEST_F(Document, SwitchingThePortStopsTheOldAndStartsTheNew)
{
    TDocumentRig rig;
    auto document = Make(rig);
    // Starting passes the 44100 sample rate to the plug-in and resumes it.
    document->StartAudio();
    EXPECT_EQ(rig.log.Entries(), (Log {"plug-in rate 44100", "plug-in resume"}));
    rig.log.Clear();
    document->SwitchAudioPort(kSilentPort);
    ASSERT_NE(document->GetAudioPort(), nullptr);
    const Log log = rig.log.Entries();
    ASSERT_FALSE(log.empty());
    // Only the first and last entries are checked; those between are not.
    EXPECT_EQ(log.front(), "plug-in suspend");
    EXPECT_EQ(log.back(), "plug-in resume");
    EXPECT_FALSE(document->IsSuspended());
}

TEST_F(Document, TheActivityFlagsAreReadAndCleared)
{
    TDocumentRig rig;
    auto document = Make(rig);
    // Each take reads the flag and clears it, giving 0, then 1 after a note, then 0 again; the
    // input flag is separate and stays 0.
    EXPECT_EQ(document->TakeMidiOutActivity(), 0);
    document->NoteMidiOutActivity();
    EXPECT_EQ(document->TakeMidiOutActivity(), 1);
    EXPECT_EQ(document->TakeMidiOutActivity(), 0);
    EXPECT_EQ(document->TakeMidiInActivity(), 0);
}

// The document reads its undo settings when it is built: off by default.
TEST_F(Document, UndoFollowsTheSettingsReadAtConstruction)
{
    TDocumentRig rig;
    {
        auto document = Make(rig);
        // With the default settings recording stays off after a reset, so three records leave the
        // count at 0.
        document->ResetUndo();
        for (int i = 0; i < 3; ++i)
            document->RecordUndo(0, nullptr, 0);
        EXPECT_EQ(document->Undo().Count(), 0);
    }
    // Written before the second document is built, as the document reads its undo settings when it
    // is built.
    WriteRegistryInt("UndoEnabled", 1);
    auto document = Make(rig);
    for (int i = 0; i < 25; ++i)
        document->RecordUndo(0, nullptr, 0);
    // All 25 records are kept.
    EXPECT_EQ(document->Undo().Count(), 25);
}

}  // namespace
