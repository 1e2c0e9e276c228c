#pragma once

#include <jack/jack.h>

#include <atomic>
#include <string>
#include <vector>

// A JACK server of the test's own: jackd with the dummy driver under a name
// no other run uses, started in the constructor and stopped (by its pid,
// waited for) in the destructor, so that no test leaves one running; it
// also ends when the test's process does. JACK's registry of servers holds
// eight at once for the whole machine: a server first takes one of a few
// slots (a counting lock shared by every test process), waiting while all
// are taken, and keeps it until it has ended.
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
    // A name for a client of the test's own that a client of another
    // server never has: JACK binds a client's socket under its name alone,
    // machine-wide. A client opened in the process may keep a plain name
    // instead and open through jackclient::Open.
    std::string ClientName(const std::string& role) const { return name_ + "-" + role; }
    // What jackd said, for a test to show when the server did not come up.
    std::string Log() const;
    // The clients that the server found unfinished at its xruns, as its
    // log names them, with their state and how often ("standhost-midi
    // Triggered 3 times"): a client that was Triggered never began its
    // cycle, one that was Running did not end it. Empty without xruns.
    std::string Unfinished() const;
    // "N server xruns", with the clients the server found unfinished.
    std::string Xruns(int xruns) const;
    // Makes this the server that JACK clients of the process open when
    // they name none.
    void BeTheDefault() const;
    // Stops the server where it is (SIGSTOP), as a hung server stands: it
    // answers no client until it ends, which continues it first.
    void Stall() const;
    // Ends the server at once, as a crash would.
    void Kill();
    // Starts a server of the same name again, after Kill; it frees the
    // killed one's entry in JACK's registry, as the destructor does when
    // the test has not.
    void StartAgain(int rate, int period);
    // Runs a short-lived JACK command-line tool against this server, under
    // the lock of jackclient::Open (its client has a fixed name); answers its
    // status. A tool that hangs while it connects (seen on a loaded machine)
    // is killed, with what it started, after 20 s and answers non-zero.
    int Tool(const std::string& arguments) const;

private:
    void Spawn(const std::vector<std::string>& arguments);
    void End(int signal);

    std::string name_;
    std::string log_;
    int slot_ = -1;
    int slotLock_ = -1;
    int pid_ = -1;
    bool killed_ = false;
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
    // Cycles of the server that the recording missed: a gap in it.
    int Gaps() const { return gaps_.load(); }
    // Cycles whose sound was the cycle before's again, wholly or in part: a
    // repeat in it.
    int Repeats() const { return repeats_.load(); }

private:
    static int Process(jack_nframes_t frames, void* self);
    static int Xrun(void* self);

    jack_client_t* client_ = nullptr;
    jack_port_t* ports_[2] = {};
    std::vector<float> left_;
    std::atomic<int> recorded_ {0};
    std::atomic<int> xruns_ {0};
    std::atomic<int> gaps_ {0};
    std::atomic<int> repeats_ {0};
    jack_nframes_t next_ = 0;
};
