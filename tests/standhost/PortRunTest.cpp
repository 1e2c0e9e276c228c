// The program on each kind of audio and MIDI port, run as a user runs it:
// settings seeded in a fresh folder, the trace plug-in in place of Q9.001,
// the sound captured where it leaves the program and measured.
#include "JackServer.h"
#include "LateLog.h"
#include "Paced.h"
#include "RawCapture.h"
#include "SoundAnalysis.h"
#include "StandHostRun.h"
#include "TraceProtocol.h"
#include "platform/jack/JackClientOpen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr double kRate = 44100.0;

double Decibels(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

// What is wrong with the trace plug-in's sine as it came out: its pitch, its
// level, a gap, a break in its shape; empty when nothing is.
std::string SineFailure(const std::vector<float>& left)
{
    if (left.size() <= std::size_t(kRate / 2))
        return "only " + std::to_string(left.size()) + " samples";
    std::ostringstream failure;
    const double pitch = sound::peakFrequency(left, kRate, 100.0, 5000.0);
    if (std::fabs(pitch - kTraceSineHz) > 1.0)
        failure << "pitch " << pitch << " Hz; ";
    const double level = Decibels(sound::toneAmplitude(left, kTraceSineHz, kRate));
    if (std::fabs(level - Decibels(kTraceSineLevel)) > 0.2)
        failure << "level " << level << " dB; ";
    if (const std::size_t silence = sound::longestSilence(left, 1e-3); silence >= 3)
        failure << "a gap of " << silence << " samples; ";
    if (const double residual = Decibels(sound::sineFitResidual(left, kTraceSineHz, kRate)); residual >= -60.0)
        failure << "residual " << residual << " dB; ";
    return failure.str();
}

// Where the notes heard whole begin: the first sound after at least a
// twentieth of a second of silence (the recording may begin inside a note).
std::vector<std::size_t> Onsets(const std::vector<float>& left)
{
    const std::size_t quiet = std::size_t(kRate / 20);
    std::vector<std::size_t> onsets;
    for (std::size_t i = 0, silent = 0; i < left.size(); ++i) {
        if (std::fabs(left[i]) < 1e-3f) {
            ++silent;
            continue;
        }
        if (silent >= quiet)
            onsets.push_back(i);
        silent = 0;
    }
    return onsets;
}

// The pitch of the notes heard whole, each measured over a fifth of a
// second from just after its onset: the median, so that a note the loaded
// server broke up does not count.
double NotePitch(const std::vector<float>& left, const std::vector<std::size_t>& onsets)
{
    std::vector<double> pitches;
    for (std::size_t onset : onsets) {
        const std::size_t from = onset + std::size_t(kRate / 100);
        const std::size_t to = from + std::size_t(kRate / 5);
        if (to <= left.size())
            pitches.push_back(
                sound::peakFrequency(std::span<const float>(left).subspan(from, to - from), kRate, 100.0, 1000.0));
    }
    if (pitches.empty())
        return 0.0;
    std::nth_element(pitches.begin(), pitches.begin() + long(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

// What is wrong with the notes of a client playing middle C every half
// second, or with the silence where none should be heard; empty when
// nothing is.
std::string NotesFailure(const std::vector<float>& left, bool heard)
{
    std::ostringstream failure;
    if (!heard) {
        if (const double level = sound::rms(left); level >= 1e-6)
            failure << "a level of " << level << " where no note should sound; ";
        return failure.str();
    }
    const std::vector<std::size_t> onsets = Onsets(left);
    if (onsets.size() < 3) {
        failure << onsets.size() << " notes heard whole; ";
        return failure.str();
    }
    if (const double cents = sound::cents(NotePitch(left, onsets), 261.63); std::fabs(cents) > 5.0)
        failure << "the notes " << cents << " cents off; ";
    // A note every half second, on the server's time line.
    std::vector<double> spacings;
    for (std::size_t i = 1; i < onsets.size(); ++i)
        spacings.push_back(double(onsets[i] - onsets[i - 1]));
    std::nth_element(spacings.begin(), spacings.begin() + long(spacings.size() / 2), spacings.end());
    if (const double spacing = spacings[spacings.size() / 2]; std::fabs(spacing - kRate / 2) > kRate / 20)
        failure << "the notes " << spacing << " samples apart; ";
    return failure.str();
}

class PortRun : public StandHost {
protected:
    void SetUp() override { Install(Q9_TRACE_PLUGIN); }

    // An ALSA device "q9cap" that writes what it is given into cap.raw.
    void UseCaptureDevice()
    {
        std::ofstream(folder() / ".asoundrc")
            << "pcm.null { type null }\n"
            << "pcm.q9cap { type file slave.pcm null file \"" << (folder() / "cap.raw").string()
            << "\" format raw hint { show on description \"capture\" } }\n";
    }

    // Runs the program until the capture device has been given that much
    // sound (16-bit stereo), then closes it.
    void Play(const std::string& setup, double seconds)
    {
        Start(setup);
        const auto bytes = std::uintmax_t(kRate * seconds) * 4;
        EXPECT_TRUE(WaitFor(
            [&] {
                std::error_code error;
                const auto size = fs::file_size(folder() / "cap.raw", error);
                return !error && size >= bytes;
            },
            30));
        EXPECT_EQ(Close(), 0);
    }
};

// A stored port nobody knows is the silent port, without a word: the plug-in
// is set up and resumed but never asked for sound, and the stored name stays.
TEST_F(PortRun, AnUnknownStoredPortRunsSilentlyAndKeepsItsName)
{
    Seed("AudioPort", "Bogus");
    EXPECT_EQ(Run("", kExitStep), 0);
    EXPECT_EQ(Messages(), Lines {});
    const Lines trace = Trace();
    const auto rate = std::find(trace.begin(), trace.end(), "10 44100");
    ASSERT_NE(rate, trace.end());
    EXPECT_NE(std::find(rate, trace.end(), "12 1"), trace.end());
    EXPECT_FALSE(Contains(trace, "process"));
    EXPECT_EQ(Stored("AudioPort"), "Bogus");
    EXPECT_EQ(Stored("AudioRunning"), "No");
}

// The sound card's two ways out, each into the capture device.
TEST_F(PortRun, TheSoundCardPlaysTheSineWithoutAGap)
{
    for (const char* device : {"q9cap", "DirectSound: q9cap"}) {
        SCOPED_TRACE(device);
        fs::remove(folder() / "cap.raw");
        fs::remove(folder() / "trace.log");
        UseCaptureDevice();
        Seed("AudioPort", "MultiMedia");
        Seed("MmeOutPort", device);
        Play("sine", 3);
        EXPECT_EQ(Messages(), Lines {});
        EXPECT_TRUE(Contains(Trace(), "10 44100"));
        EXPECT_EQ(SineFailure(RawCaptureLeft(folder() / "cap.raw")), "");
        EXPECT_EQ(Stored("AudioPort"), "MultiMedia");
        EXPECT_EQ(Stored("AudioRunning"), "No");
    }
}

// A JACK server of the test's own is the machine's default one. The program
// keeps its own late cycles in late.txt while it runs.
class JackServerRun : public PortRun {
protected:
    void SetUp() override
    {
        if (!JackServer::Installed())
            GTEST_SKIP() << "jackd is not installed";
        PortRun::SetUp();
        server = std::make_unique<JackServer>(44100, 256);
        ASSERT_TRUE(server->Running()) << server->Log();
        environment =
            "JACK_DEFAULT_SERVER=" + server->Name() + " JACK_NO_AUDIO_RESERVATION=1 Q9_LATE_CYCLES_LOG=late.txt";
    }

    bool PortExists(const std::string& port) const
    {
        return server->Tool("sh -c 'jack_lsp | grep -qx " + port + "'") == 0;
    }

    LateLog ReadLateLog() const { return ::ReadLateLog(folder() / "late.txt"); }

    // The late cycles of the program's last run, as it wrote them at its
    // end, where the test heard the whole run; a test that measured through
    // Take() has had each take's own counted there. The start of a program,
    // with its windows and dialogs opening beside the first cycles, is not
    // what such a test measures.
    void ExpectNoLateCyclesOfOurs()
    {
        const LateLog log = ReadLateLog();
        ASSERT_GE(log.count, 0) << "the program wrote no count of its late cycles";
        if (!took)
            EXPECT_EQ(LateCyclesOfOurs(log.count), "") << Joined(log.cycles);
    }

    // One take of a Paced() measurement: it fails on a late cycle of ours
    // within it as on what it heard. The machine itself stalls a real-time
    // thread now and then, and the thread's own clock counts that time as
    // its own: a stall recurs in no second take, where a cycle made late by
    // our code recurs in every one.
    std::string Take(const std::function<std::string()>& measure)
    {
        took = true;
        const auto now = [] { return std::chrono::steady_clock::now().time_since_epoch().count(); };
        const long before = std::max(ReadLateLog().count, 0L);
        const long long from = now();
        std::string failure = measure();
        const long long to = now();
        LateLog log;
        if (!WaitFor([&] { return (log = ReadLateLog()).written >= to; }, 10))
            return failure + "the program wrote no count of its late cycles after the take";
        const Lines late = log.Within(from, to, before);
        const std::string ours = LateCyclesOfOurs(long(late.size()));
        if (!ours.empty())
            failure += (failure.empty() ? "" : "; ") + ours + ":" + Joined(late);
        // Where late cycles only count (the sanitizer job), a take that
        // failed on what it heard still tells whether ours were late in it.
        else if (!failure.empty())
            failure += "; " + std::to_string(late.size()) + " late cycles of ours" + Joined(late);
        return failure;
    }

    bool took = false;
    std::unique_ptr<JackServer> server;
};

class JackRun : public JackServerRun {
protected:
    void SetUp() override
    {
        JackServerRun::SetUp();
        if (!IsSkipped())
            Seed("AudioPort", "ASIO");
    }

    // Records a second of the program's outputs and measures the sine in
    // it, from a quarter second after its first sound (the start of a port
    // is its two silent buffers and the server settling). A server that
    // dropped a cycle on a loaded machine spoils the take: it is taken again
    // as often as the job allows.
    void ExpectTheSine()
    {
        EXPECT_EQ(Paced([&](int) {
            return Take([&]() -> std::string {
                JackRecorder recorder(*server, "standhost:out_1", "standhost:out_2");
                if (!recorder.Ready())
                    return "the recorder did not open";
                if (!WaitFor([&] { return recorder.Recorded() >= int(kRate * 1.25); }, 20))
                    return "not recorded in time";
                std::vector<float> left = recorder.Left();
                const auto first = std::find_if(left.begin(), left.end(), [](float v) { return v != 0.0f; });
                left.erase(left.begin(), std::min(left.end(), first + long(kRate / 4)));
                const std::string failure = SineFailure(left);
                return failure.empty() ? failure : failure + server->Xruns(recorder.Xruns());
            });
        }),
            "");
    }
};

// On JACK the program is a client of the server's own: its outputs go to
// the machine's playback ports, and its buffer size is the server's,
// marked as in use while it runs.
TEST_F(JackRun, TheAsioPortPlaysIntoTheServer)
{
    Start("sine");
    ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1"); }, 20));
    // The port registers its outputs one after the other.
    EXPECT_TRUE(WaitFor([&] { return PortExists("standhost:out_2"); }, 20));
    {
        JackRecorder probe(*server, "system:capture_1", "system:capture_2");
        ASSERT_TRUE(probe.Ready());
        EXPECT_TRUE(probe.Connected("standhost:out_1", "system:playback_1"));
        EXPECT_TRUE(probe.Connected("standhost:out_2", "system:playback_2"));
    }
    ExpectTheSine();
    EXPECT_EQ(StoredInt("JACK default BufferSize"), 0);
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(StoredInt("JACK default BufferSize"), 256);
    EXPECT_EQ(Messages(), Lines {});
    ExpectNoLateCyclesOfOurs();
}

// The server's new period reaches the port from JACK's side: the port takes
// it up on the GUI loop, plays on at the new size and keeps it.
TEST_F(JackRun, TheServersNewBufferSizeIsTakenUpWhileRunning)
{
    Start("sine");
    ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1"); }, 20));
    ASSERT_EQ(server->Tool("jack_bufsize 512"), 0);
    // The port reloads the driver a moment after the request: the plug-in is
    // suspended and resumed a second time, and the new ports are connected.
    ASSERT_TRUE(WaitFor(
        [&] {
            const Lines trace = Trace();
            return std::count(trace.begin(), trace.end(), "12 1") >= 2;
        },
        20));
    JackRecorder probe(*server, "system:capture_1", "system:capture_2");
    ASSERT_TRUE(probe.Ready());
    EXPECT_TRUE(WaitFor([&] { return probe.Connected("standhost:out_1", "system:playback_1"); }, 20));
    ExpectTheSine();
    EXPECT_EQ(StoredInt("JACK default BufferSize"), 0);
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(StoredInt("JACK default BufferSize"), 512);
    EXPECT_EQ(Messages(), Lines {});
    ExpectNoLateCyclesOfOurs();
}

// The server goes away under the playing program, killed as a crash ends
// it: the program says once that its MIDI ports are gone, exits cleanly
// and keeps the MIDI settings it writes at exit.
TEST_F(JackRun, AServerThatWentAwayLeavesACleanExitAndTheMidiSettings)
{
    environment += " Q9_MIDI_BACKEND=jack";
    Start("sine");
    ASSERT_TRUE(WaitFor([&] { return PortExists("standhost-midi:midi_in"); }, 20));
    ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1"); }, 20));
    server->Kill();
    const std::string gone = "The JACK server has gone away: the JACK MIDI ports are closed.";
    EXPECT_TRUE(WaitFor([&] { return Contains(Messages(), gone); }, 20));
    EXPECT_EQ(Close(), 0);
    const Lines said = Messages();
    EXPECT_EQ(std::count(said.begin(), said.end(), gone), 1);
    // The start drops some kinds of message whatever was stored: the filter
    // changed, and the exit writes it.
    EXPECT_NE(StoredInt("MIDI filter"), -1) << "written at exit";
}

// The server goes away under the playing program and a server of its name
// starts again; the musician then chooses the ASIO port again, or stops and
// runs the audio. The key held on the computer keyboard sounds again at its
// pitch, and a MIDI client of the new server on the stored input is heard
// beside it; File, Exit ends the program as ever.
TEST_F(JackRun, AfterTheServerCameBackTheHeldKeyAndTheMidiInputSoundAgain)
{
    const std::string xwait = std::string("'") + Q9_XWAIT + "'";
    struct Case {
        const char* what;
        std::string keys;
    };
    const Case cases[] = {
        {"the ASIO port again",
            "xdotool key alt+s && " + xwait + " popup && xdotool key p && " + xwait + " popups 2 && xdotool key a"},
        {"Stop and Run Audio",
            "xdotool key alt+s && " + xwait + " popup && xdotool key a && " + xwait + " nopopup && " + xwait +
                " focus Q9 && xdotool key alt+s && " + xwait + " popup && xdotool key a"},
    };
    constexpr double kHeldHz = 130.81;  // Z: note 48
    constexpr double kPlayedHz = 523.25;  // note 72, from the MIDI client
    // Records two seconds of the program's outputs and measures each tone
    // in it: its pitch within its band (a note off, or a rate the server
    // does not run at, is a semitone or more away) and its level, the sine's
    // for a tone heard throughout and half that for two taking turns; a
    // loaded server's dropped cycles may take some of it.
    const auto tonesHeard = [&](const std::vector<double>& tones, double level) -> std::string {
        JackRecorder recorder(*server, "standhost:out_1", "standhost:out_2");
        if (!recorder.Ready())
            return "the recorder did not open";
        if (!WaitFor([&] { return recorder.Recorded() >= int(kRate * 2.25); }, 20))
            return "not recorded in time";
        const std::vector<float> all = recorder.Left();
        const std::span<const float> left = std::span<const float>(all).subspan(std::size_t(kRate / 4));
        std::ostringstream failure;
        for (const double hz : tones) {
            const double pitch = sound::peakFrequency(left, kRate, hz * 0.8, hz * 1.25);
            const double amplitude = sound::toneAmplitude(left, hz, kRate);
            if (std::fabs(sound::cents(pitch, hz)) > 15.0 || amplitude < level / 4)
                failure << "the tone at " << hz << " Hz: " << pitch << " Hz, amplitude " << amplitude << "; ";
        }
        if (!failure.str().empty())
            failure << recorder.Gaps() << " cycles missed, " << recorder.Repeats() << " repeated, "
                    << server->Xruns(recorder.Xruns());
        return failure.str();
    };
    const auto expectTones = [&](const std::vector<double>& tones, double level) {
        EXPECT_EQ(Paced([&](int) { return Take([&] { return tonesHeard(tones, level); }); }), "");
    };
    environment += " Q9_MIDI_BACKEND=jack";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed("Midi1", "seq:out");
        Start("notes");
        ASSERT_TRUE(WaitFor([&] { return PortExists("standhost-midi:midi_in"); }, 20));
        ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1"); }, 20));
        ASSERT_EQ(std::system(("timeout 20 xdotool search --sync --onlyvisible --name '^Q9$' >/dev/null && " + xwait +
                      " focus Q9 && xdotool keydown z")
                                  .c_str()),
            0);
        expectTones({kHeldHz}, kTraceSineLevel);
        server->Kill();
        const std::string gone = "The JACK server has gone away: the JACK MIDI ports are closed.";
        ASSERT_TRUE(WaitFor([&] { return Contains(Messages(), gone); }, 20));
        // The musician's MIDI client is back on the server before the
        // program next looks for it, whenever a loaded machine lets its
        // tries run: the program waits, stopped outside any open of a JACK
        // client (under the lock that every open takes), until the player's
        // port is there.
        const std::string pid = "$(cat '" + (folder() / "pid.txt").string() + "')";
        ASSERT_EQ(std::system(("flock " + std::string(jackclient::LockPath()) + " kill -STOP " + pid).c_str()), 0);
        struct Continuer {
            ~Continuer() { std::system(("kill -CONT " + pid).c_str()); }
            std::string pid;
        } continuer {pid};
        server->StartAgain(44100, 256);
        ASSERT_TRUE(server->Running()) << server->Log();
        // The client plays note 72 for a quarter second every half second.
        const std::string play = "JACK_DEFAULT_SERVER=" + server->Name() + " '" + Q9_JACK_NOTE +
            "' seq 0 72 >/dev/null 2>&1 & echo $! >" + (folder() / "player.pid").string();
        ASSERT_EQ(std::system(play.c_str()), 0);
        struct Ender {
            ~Ender() { std::system(("kill $(cat '" + pid.string() + "')").c_str()); }
            fs::path pid;
        } player {folder() / "player.pid"};
        ASSERT_TRUE(WaitFor([&] { return PortExists("seq:out"); }, 20));
        ASSERT_EQ(std::system(("kill -CONT " + pid).c_str()), 0);
        // A menu takes the keyboard and lets go of the keys' notes, as any
        // window that takes it does: the key is struck again once it is shut.
        ASSERT_EQ(std::system((xwait + " focus Q9 && " + c.keys + " && " + xwait + " nopopup && " + xwait +
                      " focus Q9 && xdotool keyup z keydown z")
                                  .c_str()),
            0);
        ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1"); }, 20));
        EXPECT_TRUE(WaitFor(
            [&] { return server->Tool("sh -c 'jack_lsp -c seq:out | grep -q standhost-midi:midi_in'") == 0; }, 20))
            << "the stored input is connected again";
        expectTones({kHeldHz, kPlayedHz}, kTraceSineLevel / 2);
        ASSERT_EQ(std::system(("xdotool keyup z && " + xwait + " focus Q9 && xdotool key alt+f && " + xwait +
                      " popup && xdotool key x")
                                  .c_str()),
            0);
        EXPECT_EQ(Ended(), 0);
        ExpectNoLateCyclesOfOurs();
    }
}

// A MIDI client of the server plays the program: a note on a manual's
// channel sounds at its pitch, the same note on another channel is not
// heard; the port it came from is kept for the next start.
TEST_F(JackRun, ANoteFromJackMidiSoundsOnlyOnAManualsChannel)
{
    struct Case {
        const char* what;
        std::string player;
        bool heard;
    };
    const std::string seq = server->ClientName("seq");
    const Case cases[] = {
        {"upper manual", "jack_midiseq " + seq + " 22050 0 60 11025", true},
        {"channel 5", std::string(Q9_JACK_NOTE) + " " + seq + " 4 60", false},
    };
    environment += " Q9_MIDI_BACKEND=jack";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed("Midi1", (seq + ":out").c_str());
        const std::string command = "JACK_DEFAULT_SERVER=" + server->Name() + " " + c.player +
            " >/dev/null 2>&1 & echo $! >" + (folder() / "player.pid").string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(WaitFor([&] { return PortExists(seq + ":out"); }, 20));
        Start("notes");
        ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1"); }, 20));
        EXPECT_EQ(Paced([&](int) {
            return Take([&]() -> std::string {
                JackRecorder recorder(*server, "standhost:out_1", "standhost:out_2");
                if (!recorder.Ready())
                    return "the recorder did not open";
                if (!recorder.Connected(seq + ":out", "standhost-midi:midi_in"))
                    return "the stored input is not connected";
                if (!WaitFor([&] { return recorder.Recorded() >= int(kRate * 2); }, 20))
                    return "not recorded in time";
                const std::string failure = NotesFailure(recorder.Left(), c.heard);
                return failure.empty() ? failure : failure + server->Xruns(recorder.Xruns());
            });
        }),
            "");
        EXPECT_EQ(Close(), 0);
        std::system(("kill " + ReadLines(folder() / "player.pid").at(0)).c_str());
        EXPECT_EQ(Stored("Midi1"), seq + ":out");
        EXPECT_EQ(Messages(), Lines {});
        ExpectNoLateCyclesOfOurs();
    }
}

// A first start beside a running server, as a user meets it: no port is
// stored, so JACK is tried first and its settings dialog comes up; Return
// closes it. Z held on the computer keyboard then plays note 48 on the
// organ, heard in the server: its 8' partial at 130.8 Hz while the key is
// down, silence before and after.
TEST_F(JackServerRun, TheFirstStartFallsBackToJackAndZPlaysNote48)
{
    InstallOrgan();
    Start("");
    // Return closes the dialog once it takes the keyboard: it is pressed
    // until the dialog has gone.
    ASSERT_EQ(std::system("timeout 30 xdotool search --sync --onlyvisible --name '^ASIO Properties$' >/dev/null"), 0);
    ASSERT_EQ(std::system("timeout 30 sh -c 'while xdotool search --onlyvisible --name \"^ASIO Properties$\" "
                          ">/dev/null; do xdotool key Return; sleep 0.2; done'"),
        0);
    ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1"); }, 20));
    ASSERT_EQ(std::system("timeout 20 sh -c 'w=$(xdotool search --sync --onlyvisible --name \"^Q9$\"); "
                          "until [ \"$(xdotool getwindowfocus)\" = \"$w\" ]; do sleep 0.1; done'"),
        0);
    // A take that a loaded server spoilt is played again, as often as the
    // job allows; a failed one tells what the recording had in it.
    EXPECT_EQ(Paced([&](int) {
        return Take([&]() -> std::string {
            JackRecorder recorder(*server, "standhost:out_1", "standhost:out_2");
            if (!recorder.Ready())
                return "the recorder did not open";
            const auto recordFor = [&](double seconds) {
                const int until = recorder.Recorded() + int(kRate * seconds);
                return WaitFor([&] { return recorder.Recorded() >= until; }, 20) ? recorder.Recorded() : -1;
            };
            const int pressed = recordFor(1.0);
            std::system("xdotool keydown z");
            const int released = recordFor(2.5);
            std::system("xdotool keyup z");
            if (pressed < 0 || released < 0 || recordFor(1.5) < 0)
                return "not recorded in time";
            const std::vector<float> left = recorder.Left();
            const auto part = [&](int from, int to) {
                return std::span<const float>(left).subspan(std::size_t(from), std::size_t(to - from));
            };
            const int settle = int(kRate * 0.3);
            const std::span<const float> before = part(0, pressed - int(kRate * 0.1));
            const std::span<const float> held = part(pressed + settle, released);
            const std::span<const float> after = part(released + 2 * settle, int(left.size()));
            // The strongest line near the 8' partial over the whole hold, and
            // the pitch of each half second of it.
            double partial = 0.0, strongest = 0.0;
            for (double hz = 127.0; hz < 135.0; hz += 0.02) {
                const double amplitude = sound::toneAmplitude(held, hz, kRate);
                if (amplitude > strongest) {
                    strongest = amplitude;
                    partial = hz;
                }
            }
            std::ostringstream failure;
            if (sound::rms(before) >= 1e-4)
                failure << "sound before the key, " << sound::rms(before) << " rms; ";
            if (sound::rms(held) <= 1e-2)
                failure << "the held key at " << sound::rms(held) << " rms; ";
            if (std::fabs(partial - 130.81) > 130.81 * 0.005) {
                failure << "the 8' partial at " << partial << " Hz (by half seconds:";
                const std::size_t half = std::size_t(kRate / 2);
                for (std::size_t from = 0; from + half <= held.size(); from += half)
                    failure << " " << sound::peakFrequency(held.subspan(from, half), kRate, 120.0, 140.0);
                failure << "); ";
            }
            if (sound::rms(after) >= 1e-4)
                failure << "sound after the key, " << sound::rms(after) << " rms; ";
            if (!failure.str().empty())
                failure << recorder.Gaps() << " cycles missed, " << recorder.Repeats() << " repeated, "
                        << sound::longestSilence(held, 1e-4) << " samples the longest silence in the hold, "
                        << server->Xruns(recorder.Xruns());
            return failure.str();
        });
    }),
        "");
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(Stored("AudioPort"), "ASIO");
    // The rate the port gave the organ, as it keeps it for the driver's
    // clock: the server's.
    EXPECT_EQ(StoredInt("ASIO ExtClockRate"), 44100);
    ExpectNoLateCyclesOfOurs();
    EXPECT_EQ(Messages(), Lines {});
}

// A server that stops answering under the playing program (stopped, as a
// hung one stands) holds the exit up only a few seconds: SIGTERM still ends
// the program, with status 0 and the last session written. Nothing here is
// timed against the sound: the fixture is not a paced one.
class StalledJackRun : public JackServerRun {
protected:
    void SetUp() override
    {
        JackServerRun::SetUp();
        if (!IsSkipped())
            Seed("AudioPort", "ASIO");
    }
};

TEST_F(StalledJackRun, SigtermOnAStoppedServerEndsTheProgramWithTheSessionSaved)
{
    Start("sine");
    ASSERT_TRUE(WaitFor([&] { return PortExists("standhost:out_1") && PortExists("standhost:out_2"); }, 20));
    ASSERT_TRUE(WaitFor([&] { return !ReadLines(folder() / "pid.txt").empty(); }, 20));
    server->Stall();
    const auto signalled = std::chrono::steady_clock::now();
    ASSERT_EQ(std::system(("kill -TERM " + ReadLines(folder() / "pid.txt")[0]).c_str()), 0);
    const bool ended = WaitFor([&] { return !ReadLines(folder() / "status.txt").empty(); }, 10);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    EXPECT_TRUE(ended) << "still running " << took << " s after SIGTERM";
    EXPECT_EQ(Ended(), 0);
    EXPECT_TRUE(fs::exists(folder() / "LastSession.q9s"));
}

}  // namespace
