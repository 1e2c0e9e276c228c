// The program's ASIO port under PipeWire's JACK (pw-jack), as a desktop
// runs it, on a sound server of the test's own: what the port plays is
// recorded from the null sink's monitor and measured.
#include "LateLog.h"
#include "Paced.h"
#include "PipeWireServer.h"
#include "SoundAnalysis.h"
#include "StandHostRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>

namespace {

constexpr double kHeldHz = 130.81;  // Z: note 48
// The trace plug-in's sine, at which it plays the held note.
constexpr double kHeldLevel = 0.5;

class PipeWireJackRun : public StandHost {
protected:
    void SetUp() override
    {
        if (!PipeWireServer::Installed() || std::system("command -v pw-jack jack_lsp >/dev/null") != 0)
            GTEST_SKIP() << "PipeWire's JACK is not installed (pipewire-jack, jackd2)";
        Install(Q9_TRACE_PLUGIN);
        UseALateSessionManager();
        server = std::make_unique<PipeWireServer>();
        ASSERT_TRUE(server->Running()) << server->Log();
        Seed("AudioPort", "ASIO");
        // pw-jack puts PipeWire's libjack in the place of JACK's, as a user
        // starts a JACK program on a desktop.
        environment = server->Environment() + " Q9_LATE_CYCLES_LOG=late.txt pw-jack";
    }

    void TearDown() override
    {
        if (!path.empty())
            setenv("PATH", path.c_str(), 1);
    }

    // The server's session manager as a desktop starts it: once the daemon
    // answers (it gives up on one that does not listen yet). After a restart
    // (the file "late" beside it) it also waits, as a desktop's does while
    // it looks for its sound cards, until a client "standhost" has been on
    // the server (10 s at most each): the program then has tried a server
    // that answers without the sink's ports.
    void UseALateSessionManager()
    {
        path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin";
        const fs::path bin = SessionManagerFolder();
        fs::create_directory(bin);
        std::ofstream(bin / "wireplumber")
            << "#!/bin/bash\n"
            << "timeout 10 bash -c 'until pw-cli info 0 >/dev/null 2>&1; do sleep 0.1; done'\n"
            << R"([ -e "$(dirname "$0")/late" ] && timeout 10 bash -c 'until grep -q -m1 "client.name = \"standhost\"" )"
            << R"(< <(timeout 10 pw-mon 2>/dev/null); do sleep 0.1; done')"
            << "\n"
            << "PATH='" << path << "' exec wireplumber \"$@\"\n";
        fs::permissions(bin / "wireplumber", fs::perms::owner_all);
        setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    }

    bool PortExists(const std::string& port) const
    {
        return server->Tool("sh -c 'pw-jack jack_lsp | grep -qx " + port + "'") == 0;
    }

    // Records what the server plays and measures the held key's tone in it,
    // from a quarter second on (the recording's link settling): its pitch
    // within its band (a note off, or a rate the server does not run at, is
    // a semitone or more away) and its level, never above the plug-in's (our
    // ports linked twice to the sink would double it) and well above none,
    // for the cycles that a loaded server dropped lower it.
    std::string HeldKeyFailure() const
    {
        PipeWireRecorder recorder(*server);
        if (!recorder.Ready())
            return "the recording did not begin";
        const double rate = server->Rate();
        if (!WaitFor([&] { return recorder.Recorded() >= long(rate * 1.25); }, 20))
            return "not recorded in time";
        const std::vector<float> all = recorder.Left();
        const std::span<const float> left = std::span<const float>(all).subspan(std::size_t(rate / 4));
        const double pitch = sound::peakFrequency(left, rate, kHeldHz * 0.8, kHeldHz * 1.25);
        const double amplitude = sound::toneAmplitude(left, kHeldHz, rate);
        std::ostringstream failure;
        if (std::fabs(sound::cents(pitch, kHeldHz)) > 20.0)
            failure << "the held key at " << pitch << " Hz; ";
        if (amplitude > kHeldLevel * 1.12 || amplitude < kHeldLevel / 4)
            failure << "the held key at amplitude " << amplitude << "; ";
        return failure.str();
    }

    // The server started again with its session manager held back until the
    // program has tried the server without the sink's ports.
    void StartAgainWithALateSink()
    {
        std::ofstream(SessionManagerFolder() / "late").flush();
        server->StartAgain();
    }

    fs::path SessionManagerFolder() const { return folder() / "session-manager"; }

    std::unique_ptr<PipeWireServer> server;
    std::string path;
};

// PipeWire is killed under the playing program and started again, as a
// desktop restarts its sound server: the server answers before its session
// manager has made the sink's ports. The program says once that the
// hardware has gone, and the key held all the while sounds again at its
// pitch and level, with no menu pick and no key struck again; File, Exit
// ends the program as ever.
TEST_F(PipeWireJackRun, AfterPipeWireStartedAgainTheHeldKeySoundsAgainByItself)
{
    const std::string xwait = std::string("'") + Q9_XWAIT + "'";
    Start("notes");
    ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1"); }, 20));
    ASSERT_EQ(std::system(("timeout 20 xdotool search --sync --onlyvisible --name '^Q9$' >/dev/null && " + xwait +
                  " focus Q9 && xdotool keydown z")
                              .c_str()),
        0);
    EXPECT_EQ(Paced([&](int) { return HeldKeyFailure(); }), "");
    server->Kill();
    const std::string gone = "Hardware not present or available.";
    const auto toldGone = [&] {
        const Lines said = Messages();
        return std::count_if(said.begin(), said.end(), [&](const std::string& line) { return line.ends_with(gone); });
    };
    ASSERT_TRUE(WaitFor([&] { return toldGone() > 0; }, 20));
    StartAgainWithALateSink();
    ASSERT_TRUE(server->Running()) << server->Log();
    ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1"); }, 20)) << "the port did not come back";
    EXPECT_EQ(Paced([&](int) { return HeldKeyFailure(); }), "");
    EXPECT_EQ(toldGone(), 1);
    ASSERT_EQ(std::system(("xdotool keyup z && " + xwait + " focus Q9 && xdotool key alt+f && " + xwait +
                  " popup && xdotool key x")
                              .c_str()),
        0);
    EXPECT_EQ(Ended(), 0) << Joined(Messages());
    const LateLog late = ReadLateLog(folder() / "late.txt");
    ASSERT_GE(late.count, 0) << "the program wrote no count of its late cycles";
    EXPECT_EQ(LateCyclesOfOurs(late.count), "") << Joined(late.cycles);
}

}  // namespace
