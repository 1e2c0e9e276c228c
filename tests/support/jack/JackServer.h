#pragma once

#include <jack/jack.h>

#include <atomic>
#include <string>
#include <vector>

// A JACK server of the test's own: jackd with the dummy driver under a
// unique name, started in the constructor and stopped (by its pid, waited
// for) in the destructor, so that no test leaves one running.
class JackServer {
public:
    static bool Installed();
    // extra: further options of the dummy driver, such as "-P", "4".
    JackServer(int rate, int period, const std::vector<std::string>& extra = {});
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool Running() const { return pid_ > 0; }
    const std::string& Name() const { return name_; }
    // Ends the server at once, as a crash would.
    void Kill();
    // Starts a server of the same name again, after Kill.
    void StartAgain(int rate, int period) { Launch(rate, period, {}, false); }
    // Runs a JACK command-line tool against this server; answers its status.
    // A tool that hangs while it connects (seen on a loaded machine) is
    // killed, with what it started, after 20 s and answers non-zero.
    int Tool(const std::string& arguments) const;

private:
    void Launch(int rate, int period, const std::vector<std::string>& extra, bool newName = true);
    void Spawn(const std::vector<const char*>& argv);
    void End(int signal);

    std::string name_;
    int pid_ = -1;
};

// A client of the server that records two of its ports from the moment it
// is connected to them.
class JackRecorder {
public:
    static constexpr int kCapacity = 48000 * 8;

    JackRecorder(const JackServer& server, const std::string& left, const std::string& right);
    ~JackRecorder();
    bool Ready() const { return client_ != nullptr; }
    // Whether port a is connected to port b.
    bool Connected(const std::string& a, const std::string& b) const;
    std::vector<float> Left() const;
    int Recorded() const { return recorded_.load(); }
    int Rate() const;
    // Cycles the server reported late since the recording began.
    int Xruns() const { return xruns_.load(); }

private:
    static int Process(jack_nframes_t frames, void* self);
    static int Xrun(void* self);

    jack_client_t* client_ = nullptr;
    jack_port_t* ports_[2] = {};
    std::vector<float> left_;
    std::atomic<int> recorded_ {0};
    std::atomic<int> xruns_ {0};
};
