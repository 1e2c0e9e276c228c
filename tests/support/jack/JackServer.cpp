#include "JackServer.h"

#include "JackClientOpen.h"
#include "LoggedChild.h"
#include "Paced.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The registry's eight entries, less two for servers that are not ours.
constexpr int kSlots = 6;

void Quiet(const char*) { }

bool ServerAnswers(const std::string& name)
{
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    jack_status_t status;
    jack_client_t* client = jackclient::Open("q9-test-probe", name.c_str(), &status);
    if (!client)
        return false;
    jack_client_close(client);
    return true;
}

bool WaitEnded(int pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// The slots this process holds: it never waits on one of its own.
std::atomic<unsigned> held {0};

// Locks one of the slots: a free one if there is one, else one that this
// process does not hold, once it comes free. Answers its number and sets
// the locked descriptor, or -1.
int TakeSlot(int& descriptor)
{
    const fs::path folder = fs::temp_directory_path() / "q9-jackd-slots";
    std::error_code error;
    fs::create_directories(folder, error);
    const auto take = [&](int slot, int how) {
        descriptor = open((folder / std::to_string(slot)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor >= 0 && flock(descriptor, how) == 0) {
            held |= 1u << slot;
            return true;
        }
        if (descriptor >= 0)
            close(descriptor);
        descriptor = -1;
        return false;
    };
    for (int slot = 0; slot < kSlots; ++slot)
        if (!(held & (1u << slot)) && take(slot, LOCK_EX | LOCK_NB))
            return slot;
    for (int tried = 0, slot = int(getpid() % kSlots); tried < kSlots; ++tried, slot = (slot + 1) % kSlots)
        if (!(held & (1u << slot)))
            return take(slot, LOCK_EX) ? slot : -1;
    return -1;
}

// Servers running on the machine: each keeps its engine's memory in
// /dev/shm under its name.
int RunningServers()
{
    int servers = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev/shm", error)) {
        const std::string name = entry.path().filename().string();
        servers += name.starts_with("jack_") && name.ends_with("_0_0");
    }
    return servers;
}

std::string Program()
{
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
    for (std::string folder; std::getline(path, folder, ':');)
        if (access((folder + "/jackd").c_str(), X_OK) == 0)
            return folder + "/jackd";
    return "";
}

}  // namespace

bool JackServer::Installed()
{
    return !Program().empty();
}

JackServer::JackServer(int rate, int period, const std::vector<std::string>& extra)
{
    static std::atomic<int> serial {0};
    name_ = "q9test" + std::to_string(getpid()) + "x" + std::to_string(++serial);
    log_ = (fs::temp_directory_path() / (name_ + ".log")).string();
    slot_ = TakeSlot(slotLock_);
    std::vector<std::string> arguments = {
        "-n", name_, "-d", "dummy", "-r", std::to_string(rate), "-p", std::to_string(period)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    Spawn(arguments);
    // Servers that are not ours (another run's, or one whose test was
    // killed before it could stop it) may hold the registry's last entries:
    // this one starts once one of theirs has ended.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!Running() && Log().find("Too many servers already active") != std::string::npos &&
        std::chrono::steady_clock::now() < end) {
        for (const int servers = RunningServers();
             RunningServers() >= servers && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::error_code error;
        fs::remove(log_, error);
        Spawn(arguments);
    }
}

// Starts jackd and waits until the server answers; pid_ stays -1 when it
// does not come up. jackd holds the slot too, for as long as it runs, and
// ends with the test's process.
void JackServer::Spawn(const std::vector<std::string>& arguments)
{
    const std::string program = Program();
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = StartLoggedChild(argv, log_, nullptr, slotLock_);
    if (pid < 0)
        return;
    pid_ = pid;
    // Generous: a loaded machine may take seconds to bring a server up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (ServerAnswers(name_))
            return;
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    End(SIGTERM);
}

JackServer::~JackServer()
{
    // A server killed and not started again is started and stopped properly
    // once its clients are done, so that no test uses an entry up; while
    // the test runs, none of them meets a server that comes and goes.
    if (killed_)
        StartAgain(44100, 256);
    End(SIGTERM);
    if (slot_ >= 0) {
        held &= ~(1u << slot_);
        close(slotLock_);
    }
    std::error_code error;
    fs::remove(log_, error);
}

std::string JackServer::Log() const
{
    std::ifstream in(log_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string JackServer::Unfinished() const
{
    std::map<std::string, int> counted;
    std::istringstream lines(Log());
    const std::string mark = "XRun: client = ";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(mark);
        const std::size_t state = line.find(" was not finished, state = ");
        if (at != std::string::npos && state != std::string::npos)
            ++counted[line.substr(at + mark.size(), state - at - mark.size()) + " " + line.substr(line.rfind(' ') + 1)];
    }
    std::string text;
    for (const auto& [client, times] : counted)
        text += (text.empty() ? "" : ", ") + client + " " + std::to_string(times) + " times";
    return text;
}

std::string JackServer::Xruns(int xruns) const
{
    const std::string unfinished = Unfinished();
    return std::to_string(xruns) + " server xruns" + (unfinished.empty() ? "" : " (unfinished: " + unfinished + ")");
}

void JackServer::BeTheDefault() const
{
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
}

void JackServer::End(int signal)
{
    if (pid_ <= 0)
        return;
    // A stopped server takes no signal but SIGKILL until it is continued.
    kill(pid_, SIGCONT);
    kill(pid_, signal);
    if (signal != SIGKILL && !WaitEnded(pid_, std::chrono::seconds(10)))
        kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void JackServer::Stall() const
{
    if (pid_ > 0)
        kill(pid_, SIGSTOP);
}

void JackServer::Kill()
{
    End(SIGKILL);
    killed_ = true;
    // The killed server's clients leave their semaphores behind.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev/shm", error))
        if (entry.path().filename().string().find("_" + name_ + "_") != std::string::npos)
            fs::remove(entry.path(), error);
}

// A killed server keeps its entry in JACK's registry of servers until a
// server of the same name starts again, which frees it.
void JackServer::StartAgain(int rate, int period)
{
    Spawn({"-n", name_, "-d", "dummy", "-r", std::to_string(rate), "-p", std::to_string(period)});
    killed_ = false;
}

int JackServer::Tool(const std::string& arguments) const
{
    const std::string command = "JACK_DEFAULT_SERVER=" + name_ + " flock " + jackclient::LockPath() + " timeout 20 " +
        arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}
JackRecorder::JackRecorder(const JackServer& server, const std::string& left, const std::string& right)
    : left_(kCapacity)
{
    jack_status_t status;
    client_ = jackclient::Open("q9-test-recorder", server.Name().c_str(), &status);
    if (!client_)
        return;
    ports_[0] = jack_port_register(client_, "in_l", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    ports_[1] = jack_port_register(client_, "in_r", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client_, Process, this);
    jack_set_xrun_callback(client_, Xrun, this);
    jack_activate(client_);
    jack_connect(client_, left.c_str(), jack_port_name(ports_[0]));
    jack_connect(client_, right.c_str(), jack_port_name(ports_[1]));
}

JackRecorder::~JackRecorder()
{
    if (client_)
        jack_client_close(client_);
}

int JackRecorder::Process(jack_nframes_t frames, void* self)
{
    auto* recorder = static_cast<JackRecorder*>(self);
    const float* in = static_cast<const float*>(jack_port_get_buffer(recorder->ports_[0], frames));
    int at = recorder->recorded_.load();
    const jack_nframes_t start = jack_last_frame_time(recorder->client_);
    if (at > 0 && start != recorder->next_)
        ++recorder->gaps_;
    recorder->next_ = start + frames;
    // A client that did not write its port in time leaves the cycle
    // before's sound in it, wholly or in part: sound at the same places as
    // the cycle before's, over an eighth of the cycle, is that sound again.
    if (at >= int(frames) && at < kCapacity) {
        const float* before = recorder->left_.data() + (at - int(frames));
        jack_nframes_t same = 0;
        for (jack_nframes_t i = 0; i < frames; ++i)
            same += in[i] != 0.0f && in[i] == before[i];
        if (same >= frames / 8)
            ++recorder->repeats_;
    }
    for (jack_nframes_t i = 0; i < frames && at < kCapacity; ++i)
        recorder->left_[std::size_t(at++)] = in[i];
    recorder->recorded_.store(at);
    return 0;
}

int JackRecorder::Xrun(void* self)
{
    ++static_cast<JackRecorder*>(self)->xruns_;
    NoteServerXrun();
    return 0;
}

bool JackRecorder::Connected(const std::string& a, const std::string& b) const
{
    jack_port_t* port = jack_port_by_name(client_, a.c_str());
    return port && jack_port_connected_to(port, b.c_str());
}

std::vector<float> JackRecorder::Left() const
{
    return std::vector<float>(left_.begin(), left_.begin() + recorded_.load());
}

int JackRecorder::Rate() const
{
    return int(jack_get_sample_rate(client_));
}
