/*
 * Tests drive the application's command handler by numeric id through HostRig and check the menu's
 * enabled and checked states. They cover audio port switching, ASIO driver reloads, save dialogs
 * and save failures, demo song playback, rate items and the plug-in reload. The wave and ASIO port
 * makers are replaced with test ports whose availability follows the fixture's Devices flags. The
 * maker lambdas capture nothing, so they reach those flags through a global pointer that lives as
 * long as one test.
 */
#include "AudioPortFactory.h"
#include "CommandIds.h"
#include "FakeLibrary.h"
#include "HostRig.h"
#include "IASIO.h"
#include "PortDoubles.h"
#include "TTestPort.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <iterator>

namespace {

using Log = std::vector<std::string>;

// Availability switches for the two device port types, and the call trace that their test ports
// share.
struct Devices {
    bool wave = false;
    bool asio = false;
    TCallTrace trace;
};
// Set by SetUp to the current fixture's Devices and cleared by TearDown, so the captureless maker
// lambdas can reach it.
Devices* devices = nullptr;

class Commands : public ::testing::Test {
protected:
    // The first callback reads the flag at every query, so a test can make a port available after
    // Start; the second builds a TTestPort that records into the shared trace.
    void SetUp() override
    {
        devices = &devices_;
        SetAudioPortMaker(kWavePort,
            {[] { return int(devices->wave); },
                [](IAudioEnsemble* e) -> IBase* { return new TTestPort(e, &devices->trace, kWavePort); }});
        SetAudioPortMaker(kAsioPort,
            {[] { return int(devices->asio); },
                [](IAudioEnsemble* e) -> IBase* { return new TTestPort(e, &devices->trace, kAsioPort); }});
    }
    void TearDown() override
    {
        // The host is stopped before the makers are cleared and the pointer is reset, so it is
        // gone before the things it was built with.
        rig.Stop();
        SetAudioPortMaker(kWavePort, {});
        SetAudioPortMaker(kAsioPort, {});
        devices = nullptr;
    }

    // Runs a command as the menu would; PortType reads the type of the port the document is
    // running now.
    void Do(int id) { rig.host->DoCommand(id); }
    int PortType() { return rig.host->GetEnsemble()->GetAudioPort()->GetPortType(); }

    Devices devices_;
    HostRig rig;
};

TEST_F(Commands, TheTableAnswersItsIdsOnlyAndItsEnabledStates)
{
    rig.Start();
    struct Case {
        int id;
        int enabled;
    };
    // The silent port has no dialogs, no song is loaded, no device port is
    // there, the converter flag is set.
    const Case cases[] = {{1000, 1}, {1001, 1}, {1002, 1}, {1003, 1}, {1004, 1}, {1010, 1}, {1021, 1}, {1030, 1},
        {1050, 0}, {1051, 0}, {1152, 1}, {1155, 0}, {1156, 0}, {1157, 0}, {1160, 1}, {1178, 1}, {1200, 1}, {1201, 1},
        {1203, 0}, {1204, 0}, {1205, 1}, {1212, 0}, {1214, 0}, {1220, 1}, {1222, 1}, {1223, 0}, {1225, 0}, {1302, 1},
        {CommandId::kExit, 1}};
    // Every listed id answers 1 from HandleCommand with 2 and writes 0 into the check flag, while
    // rig.Enabled reads the enabled answer separately.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(rig.Enabled(c.id), c.enabled);
        int checked = -1;
        EXPECT_EQ(rig.host->HandleCommand(c.id, 2, &checked), 1);
        EXPECT_EQ(checked, 0);
    }
    int result = -1;
    // Ids outside the table are not handled: the call returns 0 and still sets the result to 0.
    for (int unknown : {999, 1005, 1020, 1158, 1210, 1213, 1499, 5001}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(rig.host->HandleCommand(unknown, 0, &result), 0);
        EXPECT_EQ(result, 0);
    }
    // 1201 stays enabled after it runs, but after 1200 stops the audio it is greyed, because the
    // document is suspended.
    Do(1201);
    EXPECT_EQ(rig.Enabled(1201), 1);
    Do(1200);
    EXPECT_EQ(rig.Enabled(1201), 0) << "stopped audio suspends the document";
    // When the MIDI double reports that it is not available, 1205 is greyed.
    rig.rig.midi->available = 0;
    EXPECT_EQ(rig.Enabled(1205), 0);
}

TEST_F(Commands, StopAndRunAudioNestWithTheDocumentsSuspend)
{
    rig.Start();
    KEnsemble* document = rig.host->GetEnsemble();
    EXPECT_EQ(rig.menu->GetText(1200, 1), TStr("Stop &Audio"));
    Do(1200);
    EXPECT_TRUE(document->IsSuspended());
    EXPECT_EQ(rig.menu->GetText(1200, 1), TStr("Run &Audio"));
    // An extra suspend through the port nests inside the one from 1200. Running audio again
    // removes only the outer level, so the document stays suspended until the matching Resume.
    document->GetAudioPort()->Suspend();
    Do(1200);
    EXPECT_EQ(rig.menu->GetText(1200, 1), TStr("Stop &Audio"));
    EXPECT_TRUE(document->IsSuspended()) << "an inner suspend still holds";
    document->GetAudioPort()->Resume();
    EXPECT_FALSE(document->IsSuspended());
}

// The radio marks follow the port that really runs.
TEST_F(Commands, PortItemsSwitchOnlyToAnotherAvailablePort)
{
    // Only the wave port is available: the host still starts on the silent port, 1212 is enabled
    // and 1214 is greyed because ASIO is off.
    devices_.wave = true;
    rig.Start();
    EXPECT_EQ(PortType(), kSilentPort);
    EXPECT_EQ(rig.Enabled(1212), 1);
    EXPECT_EQ(rig.Enabled(1214), 0);
    EXPECT_FALSE(rig.Checked(1212));

    Do(1212);
    EXPECT_EQ(PortType(), kWavePort);
    EXPECT_TRUE(rig.Checked(1212));
    EXPECT_FALSE(rig.Checked(1214));

    IAudioInOut* port = rig.host->GetEnsemble()->GetAudioPort();
    // Choosing the port that is already running keeps the same port object.
    Do(1212);
    EXPECT_EQ(rig.host->GetEnsemble()->GetAudioPort(), port) << "the current port is not rebuilt";

    // The next command sees ASIO as available, because the availability callback reads the flag
    // every time.
    devices_.asio = true;
    Do(1214);
    EXPECT_EQ(PortType(), kAsioPort);
    EXPECT_TRUE(rig.Checked(1214));
    EXPECT_FALSE(rig.Checked(1212));

    // The start-up's fallback: a type that cannot be had selects nothing.
    devices_.wave = false;
    // SetAudioPort returns false for a type that is not available and for kNoPort, and true for
    // the ASIO type that is.
    EXPECT_FALSE(rig.host->SetAudioPort(kWavePort));
    EXPECT_FALSE(rig.host->SetAudioPort(kNoPort));
    EXPECT_TRUE(rig.host->SetAudioPort(kAsioPort));
    EXPECT_EQ(PortType(), kAsioPort);
}

// The ASIO port in use chosen again, or Stop and Run Audio, load its driver
// again only when the driver's server went away; the MIDI driver opens its
// ports again with it.
TEST_F(Commands, TheAsioPortInUseReloadsOnlyADriverWhoseServerWentAway)
{
    // The fake library offers one driver, and the ASIO maker is replaced with NewASIO over it,
    // always reporting the port as available.
    asio::FakeLibrary library;
    library.drivers = {{.name = "Card A"}};
    asio::UseLibrary(&library);
    SetAudioPortMaker(kAsioPort, {[] { return 1; }, [](IAudioEnsemble* e) -> IBase* { return NewASIO(e); }});
    struct Case {
        const char* what;
        std::vector<int> commands;
        bool gone;
    };
    const Case cases[] = {
        {"the ASIO port, server there", {1214}, false},
        {"the ASIO port, server gone", {1214}, true},
        {"Stop and Run Audio, server there", {1200, 1200}, false},
        {"Stop and Run Audio, server gone", {1200, 1200}, true},
    };
    rig.Start();
    Do(1214);
    ASSERT_EQ(PortType(), kAsioPort);
    IAudioInOut* port = rig.host->GetEnsemble()->GetAudioPort();
    // Each case clears the library's calls and the log, then runs its commands. The port object
    // must be kept, and "Load Card A" and the MIDI "driver reopen" appear once only when
    // serverGone was set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        library.serverGone = c.gone;
        library.calls.clear();
        rig.rig.log.Clear();
        for (int id : c.commands)
            Do(id);
        EXPECT_EQ(rig.host->GetEnsemble()->GetAudioPort(), port) << "the port is not made again";
        EXPECT_EQ(library.Count("Load Card A"), c.gone ? 1 : 0);
        const Log log = rig.rig.log.Entries();
        EXPECT_EQ(std::count(log.begin(), log.end(), "driver reopen"), c.gone ? 1 : 0);
        EXPECT_TRUE(library.running);
    }
    // The host is stopped while the fake library is still hooked in, and only then is the library
    // unhooked.
    rig.Stop();
    asio::UseLibrary(nullptr);
}

TEST_F(Commands, SaveGoesToSaveAsUntilTheSessionHasAFolder)
{
    rig.Start();
    rig.rig.plugIn->chunk = {9, 9};
    const std::string path = rig.File("mine.q9s").string();

    // With the dialog set to cancel, Save (1002) of an unnamed session falls through to Save As.
    // The one recorded request shows its kind, title, start folder, first filter and extension.
    rig.dialogs.Cancel();
    Do(1002);
    ASSERT_EQ(rig.dialogs.Requests().size(), 1u);
    const FileDialogRequest& asked = rig.dialogs.Requests()[0];
    EXPECT_EQ(asked.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(asked.title, "Save Session As");
    EXPECT_EQ(asked.folder, rig.files.path().string());
    ASSERT_FALSE(asked.filters.empty());
    EXPECT_EQ(asked.filters[0].first, "Session (*.q9s)");
    EXPECT_EQ(asked.defaultExtension, "q9s");

    // Save As (1003) writes the chosen path and gives the session that name.
    rig.dialogs.Choose(path);
    Do(1003);
    EXPECT_TRUE(std::filesystem::exists(path));
    // Open never names the current session.
    rig.dialogs.Choose(rig.File("other.q9s").string());
    std::filesystem::copy_file(path, rig.File("other.q9s"));
    Do(1001);
    EXPECT_EQ(rig.dialogs.Requests().back().title, "Open");
    EXPECT_EQ(rig.dialogs.Requests().back().kind, FileDialogRequest::Kind::Open);

    // After the file is deleted, Save writes it again without a dialog, which shows the name was
    // kept.
    std::filesystem::remove(path);
    const std::size_t asks = rig.dialogs.Requests().size();
    Do(1002);
    EXPECT_EQ(rig.dialogs.Requests().size(), asks) << "Save writes the named session without a dialog";
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(rig.Messages().empty());
}

// A save that cannot be written shows the file layer's message at the
// command; nothing is thrown into the toolkit.
TEST_F(Commands, ASaveThatFailsIsShownAtTheCommand)
{
    rig.Start();
    rig.rig.plugIn->chunk = {1};
    // A path inside a folder that does not exist cannot be opened; the failure comes back as
    // exactly one message naming the path, not as an exception.
    const std::string path = (rig.files.path() / "no such folder" / "x.q9s").string();
    rig.dialogs.Choose(path);
    EXPECT_NO_THROW(Do(1003));
    ASSERT_EQ(rig.Messages().size(), 1u);
    EXPECT_EQ(rig.Messages()[0], "Cannot open file " + path + ".");
}

// Under a file size limit the write fails: the old session stays whole.
TEST_F(Commands, AWriteThatFailsKeepsTheOldSession)
{
    rig.Start();
    const std::string path = rig.File("kept.q9s").string();
    rig.rig.plugIn->chunk.assign(64, 7);
    rig.dialogs.Choose(path);
    Do(1003);
    const auto before = std::filesystem::file_size(path);
    rig.rig.plugIn->chunk.assign(4096, 8);
    // SIGXFSZ is ignored so that going over RLIMIT_FSIZE makes the write fail instead of ending
    // the process. The 1024-byte soft limit is below the 4096-byte chunk plus its 56-byte header.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    Do(1002);
    // The limit and the signal handling are restored before any expectation, so a failing check
    // cannot leave them in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(std::filesystem::file_size(path), before);
    ASSERT_EQ(rig.Messages().size(), 1u);
    EXPECT_EQ(rig.Messages()[0].rfind("Error while writing file ", 0), 0u) << rig.Messages()[0];
    // Only kept.q9s remains in the folder, so no partial or temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.files.path()), {}), 1) << "no new file left";
}

TEST_F(Commands, TheDemoSongLoadsPlaysAndLoops)
{
    rig.Start();
    TPlayerDouble& player = *rig.rig.player;
    // A cancelled dialog for 1010 shows the MIDI file filter and loads nothing, so Play (1155)
    // stays greyed.
    rig.dialogs.Cancel();
    Do(1010);
    EXPECT_EQ(rig.dialogs.Requests().at(0).filters.at(0).first, "Standard Midi Files (*.mid)");
    EXPECT_EQ(rig.Enabled(1155), 0);

    // The player double is made to fail the load.
    player.loads = false;
    rig.dialogs.Choose(rig.File("song.mid").string());
    Do(1010);
    EXPECT_EQ(rig.Enabled(1155), 0) << "a failed load leaves Play greyed";
    EXPECT_EQ(rig.host->IsMidiFilePlaying(), 0);

    // A successful load enables 1155, 1156 and 1157, starts playback and sets the player's loop to
    // 1.
    player.loads = true;
    rig.dialogs.Choose(rig.File("song.mid").string());
    Do(1010);
    EXPECT_EQ(rig.Enabled(1155), 1);
    EXPECT_EQ(rig.Enabled(1156), 1);
    EXPECT_EQ(rig.Enabled(1157), 1);
    EXPECT_TRUE(rig.Checked(1155));
    EXPECT_TRUE(rig.Checked(1156)) << "a newly loaded song loops";
    EXPECT_EQ(player.loop, 1);
    EXPECT_EQ(rig.host->IsMidiFilePlaying(), 1);

    Do(1155);
    EXPECT_FALSE(rig.Checked(1155));
    EXPECT_EQ(rig.host->IsMidiFilePlaying(), 0);
    Do(1155);
    EXPECT_TRUE(rig.Checked(1155));

    // A song that ends without loop clears the request; the tick stops play.
    rig.host->SetPlayRequested(0);
    rig.host->TimerTick();
    EXPECT_FALSE(rig.Checked(1155));
    EXPECT_EQ(rig.host->IsMidiFilePlaying(), 0);

    // 1156 switches looping off in the player and clears its check mark.
    Do(1156);
    EXPECT_EQ(player.loop, 0);
    EXPECT_FALSE(rig.Checked(1156));
}

TEST_F(Commands, RatesControlRatesAboutAndTheReload)
{
    // The ids 1160 to 1178 are added to a hidden submenu, so the menu double can hold their texts
    // and check marks.
    DMenu hidden(std::make_shared<framework::Menu>());
    // The rate items are not in the menu; a popup of them shows what the
    // host writes into them.
    for (int id = 1160; id <= 1178; ++id)
        hidden.InsertText(IMenu::kAppend, id, "", 0);
    rig.menu->InsertSubmenu(IMenu::kAppend, &hidden, "Rates", 0);
    rig.Start();
    KEnsemble* document = rig.host->GetEnsemble();
    // At 44100 Hz the six items read 0.5, 0.75, 1, 1.5, 2 and 3 times that rate: 1160 is 22050,
    // 1162 is 44100 and is checked, and 1164 is 88200, which sets the rate factor to 2.
    document->GetSampleRate()->SetValue(44100.0f, nullptr);
    const char* texts[] = {"22050 Hz", "33075 Hz", "44100 Hz", "66150 Hz", "88200 Hz", "132300 Hz"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rig.menu->GetText(1160 + i, 1), TStr(texts[i]));
    EXPECT_TRUE(rig.Checked(1162));
    Do(1164);
    EXPECT_EQ(document->GetRateFactor()->GetValue(), 2.0f);
    EXPECT_TRUE(rig.Checked(1164));
    EXPECT_FALSE(rig.Checked(1162));

    EXPECT_TRUE(rig.Checked(1174)) << "400 Hz from the start";
    // 1178 sets a control rate of 3200 and moves the check mark away from 1174.
    Do(1178);
    EXPECT_EQ(document->GetAudioPort()->GetControlRate(), 3200);
    EXPECT_TRUE(rig.Checked(1178));
    EXPECT_FALSE(rig.Checked(1174));

    // 1302 ends with a vendor query to the plug-in, as the last log entry shows.
    Do(1302);
    EXPECT_EQ(rig.rig.log.Entries().back(), "plug-in vendor 0");

    rig.rig.log.Clear();
    // 1000 replaces the plug-in, and the log from that one command shows the order of the steps.
    Do(1000);
    const Log log = rig.rig.log.Entries();
    // Stopped (mains off), replaced, started again on the new plug-in.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "plug-in suspend");
    EXPECT_EQ(log[1], "plug-in unloaded");
    EXPECT_EQ(log[2], "plug-in made");
    EXPECT_EQ(log.back(), "plug-in resume");
}

}  // namespace
