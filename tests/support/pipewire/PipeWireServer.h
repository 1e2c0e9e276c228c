#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A desktop's sound server of the test's own: a session bus (dbus-daemon), a
// user-level PipeWire daemon and its session manager (WirePlumber), all in a
// runtime folder of their own, with a null sink "q9-null" as the default
// sink and nothing else to play into. PulseAudio's clients (the ALSA "pulse"
// plug-in) reach the same daemon through its PulseAudio protocol. Each
// process is started by the constructor and stopped by its pid, waited for,
// in the destructor; they also end when the test's process does. No client
// reaches the machine's own server, nor this one unless given Environment().
class PipeWireServer {
    friend class PipeWireRecorder;

public:
    static constexpr const char* kSink = "q9-null";

    static bool Installed();
    explicit PipeWireServer(int rate = 48000);
    ~PipeWireServer();
    PipeWireServer(const PipeWireServer&) = delete;
    PipeWireServer& operator=(const PipeWireServer&) = delete;

    // Whether the daemon runs with the null sink as its default sink.
    bool Running() const { return daemon_ > 0; }
    int Rate() const { return rate_; }
    // The daemon's pid, for a test to watch it.
    int Pid() const { return daemon_; }
    const std::filesystem::path& Folder() const { return folder_; }
    // What a client needs to reach this server, as "NAME='value' ..." for a
    // shell command line.
    std::string Environment() const;
    // Makes this the server that clients of the process reach from now on.
    void BeTheDefault() const;
    // What the daemons said, for a test to show when they did not come up.
    std::string Log() const;
    // Ends the daemon at once, as a crash would; its session manager ends
    // with it, and the session bus stays.
    void Kill();
    // Starts the daemon and its session manager again, after Kill, and
    // waits until the null sink is the default sink again.
    void StartAgain();
    // Runs a command-line tool (pw-cli, pw-dump, ...) against this server;
    // answers its status. One that hangs is killed after 20 s and answers
    // non-zero.
    int Tool(const std::string& arguments) const;

private:
    int Spawn(const std::vector<std::string>& argv, const std::string& log) const;
    void StartDaemons();
    bool SinkIsDefault() const;
    static void End(int& pid, int signal);

    int rate_;
    std::filesystem::path folder_;
    int bus_ = -1;
    int daemon_ = -1;
    int manager_ = -1;
};

// A recording of the null sink's monitor, that is of everything played into
// the server, by pw-record into a WAV file of 32-bit float stereo; it runs
// from the constructor until the destructor, or until the server goes away.
class PipeWireRecorder {
public:
    explicit PipeWireRecorder(const PipeWireServer& server);
    ~PipeWireRecorder();
    PipeWireRecorder(const PipeWireRecorder&) = delete;
    PipeWireRecorder& operator=(const PipeWireRecorder&) = delete;

    // Waits until the recording has begun (the monitor is linked and its
    // sound arrives); answers whether it did within the limit.
    bool Ready(int seconds = 20) const;
    // Frames recorded so far.
    long Recorded() const;
    // The left channel recorded so far, from the first frame on.
    std::vector<float> Left() const;
    // Waits until the left channel holds seconds of sound from skip seconds
    // after its first sound (above a thousandth of full scale) on, and
    // answers them; empty when they were not there within the limit.
    std::vector<float> Sound(double skip, double seconds, int limit = 20) const;

private:
    std::size_t DataStart() const;

    std::filesystem::path file_;
    int rate_;
    int pid_ = -1;
};
