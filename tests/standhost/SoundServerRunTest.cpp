// The sound-card port on a desktop's sound server: a user-level PipeWire
// daemon of the test's own, reached through ALSA's plug-ins of an asoundrc
// the test writes, its null sink recorded where the sound leaves it. The
// trace plug-in plays the last key held; Y on the computer keyboard is A4.
#include "PipeWireServer.h"
#include "SoundAnalysis.h"
#include "StandHostRun.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <sstream>

namespace {

constexpr double kA4 = 440.0;

// What one process has used so far, from /proc: its CPU time and its
// resident memory.
struct Usage {
    double cpuSeconds = 0.0;
    long residentKb = 0;
};

Usage UsageOf(const std::string& pid)
{
    Usage usage;
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoul(field);
        if (i == 15)
            system = std::stoul(field);
    }
    usage.cpuSeconds = double(user + system) / double(sysconf(_SC_CLK_TCK));
    for (const std::string& line : ReadLines("/proc/" + pid + "/status"))
        if (line.starts_with("VmRSS:"))
            usage.residentKb = std::stol(line.substr(6));
    return usage;
}

class SoundServerRun : public StandHost {
protected:
    void SetUp() override
    {
        if (!PipeWireServer::Installed())
            GTEST_SKIP() << "PipeWire is not installed";
        Install(Q9_TRACE_PLUGIN);
        server = std::make_unique<PipeWireServer>();
        ASSERT_TRUE(server->Running()) << server->Log();
        // The address sanitizer holds freed memory back in its quarantine,
        // where it counts as resident: none is held, so that the growth
        // measured while the server is away is what the program keeps.
        environment = server->Environment() + "ASAN_OPTIONS=\"${ASAN_OPTIONS}:quarantine_size_mb=0\" ";
        // The machine's own ALSA configuration stays out: the devices are
        // the server's two plug-ins, by the names a desktop gives them.
        std::ofstream(folder() / ".asoundrc")
            << "pcm.!default { type pipewire hint { show on description \"PipeWire\" } }\n"
            << "pcm.pulse { type pulse hint { show on description \"PulseAudio\" } }\n";
        Seed("AudioPort", "MultiMedia");
    }

    // A case that failed half way leaves no program behind.
    void TearDown() override
    {
        const Lines pid = ReadLines(folder() / "pid.txt");
        if (!pid.empty() && ReadLines(folder() / "status.txt").empty())
            std::system(("kill -9 " + pid[0] + " 2>/dev/null").c_str());
    }

    std::string Pid() const { return ReadLines(folder() / "pid.txt").at(0); }

    // Y held down on the program's window.
    void HoldA4() const
    {
        ASSERT_EQ(std::system(("timeout 20 xdotool search --sync --onlyvisible --name '^Q9$' >/dev/null && '" +
                      std::string(Q9_XWAIT) + "' focus Q9 && xdotool keyup y keydown y")
                                  .c_str()),
            0);
    }

    // What is wrong with two seconds of what the sink plays, once sound
    // reaches it: the held A4 at its pitch and level; empty when nothing is.
    // The server matches a new stream's rate to its own clock over its first
    // half second or so, and a loaded machine may leave a gap: the pitch is
    // measured from half a second after the first sound on, between gaps.
    std::string A4Failure() const
    {
        PipeWireRecorder recorder(*server);
        const std::vector<float> heard = recorder.Sound(0.5, 2.0);
        if (heard.empty())
            return "no sound for two seconds and a half within 20 s";
        const double rate = server->Rate();
        std::ostringstream failure;
        if (const double pitch = sound::sineFrequencyInBlocks(heard, 1024, rate); std::fabs(pitch - kA4) > 1.0)
            failure << "A4 at " << pitch << " Hz; ";
        if (const double level = sound::rms(heard); level < 0.1)
            failure << "A4 at " << level << " rms; ";
        return failure.str();
    }

    std::unique_ptr<PipeWireServer> server;
};

// Through either plug-in, a held key sounds at its pitch; the server killed
// under it and started again a few seconds later, the port goes down once
// and says so once, waits without spinning or growing, and plays a key
// struck again once the server is back, without a menu pick.
TEST_F(SoundServerRun, TheSoundCardPortComesBackAfterTheServerRestarts)
{
    const std::string gone = "The sound card has gone away";
    for (const char* device : {"default", "pulse"}) {
        SCOPED_TRACE(device);
        Seed("MmeOutPort", device);
        Start("notes");
        HoldA4();
        EXPECT_EQ(A4Failure(), "");
        server->Kill();
        ASSERT_TRUE(WaitFor([&] { return Contains(Messages(), gone); }, 20)) << ::testing::PrintToString(Messages());
        // Away a few seconds: the port's retries are calm and hold nothing.
        const Usage before = UsageOf(Pid());
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const Usage after = UsageOf(Pid());
        EXPECT_LT(after.cpuSeconds - before.cpuSeconds, 0.3) << "CPU seconds in 3 s away";
        EXPECT_LT(after.residentKb - before.residentKb, 2048) << "kB grown while away";
        server->StartAgain();
        ASSERT_TRUE(server->Running()) << server->Log();
        HoldA4();
        EXPECT_EQ(A4Failure(), "");
        EXPECT_EQ(Close(), 0);
        const Lines said = Messages();
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                      [&](const std::string& line) { return line.find(gone) != std::string::npos; }),
            1)
            << ::testing::PrintToString(said);
        EXPECT_LE(said.size(), 3u) << ::testing::PrintToString(said);
        EXPECT_EQ(Stored("MmeOutPort"), std::string("MME: ") + device);
    }
}

}  // namespace
