#include "JackServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

bool ServerAnswers(const std::string& name)
{
    jack_status_t status;
    jack_client_t* client =
        jack_client_open("q9-test-probe", jack_options_t(JackNoStartServer | JackServerName), &status, name.c_str());
    if (!client)
        return false;
    jack_client_close(client);
    return true;
}

bool WaitEnded(int pid, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

bool JackServer::Installed()
{
    return std::system("command -v jackd >/dev/null 2>&1") == 0;
}

JackServer::JackServer(int rate, int period, const std::vector<std::string>& extra)
{
    // Servers that several tests start at once now and then fail to come up
    // on a loaded machine; a fresh name and a second try then succeed.
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt)
        Launch(rate, period, extra);
}

void JackServer::Launch(int rate, int period, const std::vector<std::string>& extra, bool newName)
{
    static int serial = 0;
    if (newName)
        name_ = "q9test" + std::to_string(getpid()) + "x" + std::to_string(++serial);
    const std::string rateText = std::to_string(rate), periodText = std::to_string(period);
    std::vector<const char*> argv = {
        "jackd", "--no-realtime", "-n", name_.c_str(), "-d", "dummy", "-r", rateText.c_str(), "-p", periodText.c_str()};
    for (const std::string& option : extra)
        argv.push_back(option.c_str());
    argv.push_back(nullptr);
    Spawn(argv);
}

// Starts jackd and waits until the server answers; pid_ stays -1 when it
// does not come up.
void JackServer::Spawn(const std::vector<const char*>& argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, "jackd", &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return;
    pid_ = pid;
    // Generous: a loaded machine may take seconds to bring a server up.
    for (int tries = 0; tries < 150; ++tries) {
        if (ServerAnswers(name_))
            return;
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    End(SIGTERM);
}

JackServer::~JackServer()
{
    End(SIGTERM);
}

void JackServer::End(int signal)
{
    if (pid_ <= 0)
        return;
    kill(pid_, signal);
    if (signal != SIGKILL && !WaitEnded(pid_, 10000))
        kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void JackServer::Kill()
{
    End(SIGKILL);
    // A killed server keeps its entry in JACK's registry of servers, which
    // holds only a few, until a server of the same name starts again: one
    // is started and stopped properly, so that no test uses a slot up.
    std::vector<const char*> argv = {
        "jackd", "--no-realtime", "-n", name_.c_str(), "-d", "dummy", "-r", "44100", "-p", "256", nullptr};
    Spawn(argv);
    End(SIGTERM);
    // The killed server's clients leave their semaphores behind.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error))
        if (entry.path().filename().string().find("_" + name_ + "_") != std::string::npos)
            std::filesystem::remove(entry.path(), error);
}

int JackServer::Tool(const std::string& arguments) const
{
    const std::string command = "JACK_DEFAULT_SERVER=" + name_ + " timeout 20 " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

JackRecorder::JackRecorder(const JackServer& server, const std::string& left, const std::string& right)
    : left_(kCapacity)
{
    jack_status_t status;
    client_ = jack_client_open(
        "q9-test-recorder", jack_options_t(JackNoStartServer | JackServerName), &status, server.Name().c_str());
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
    for (jack_nframes_t i = 0; i < frames && at < kCapacity; ++i)
        recorder->left_[std::size_t(at++)] = in[i];
    recorder->recorded_.store(at);
    return 0;
}

int JackRecorder::Xrun(void* self)
{
    ++static_cast<JackRecorder*>(self)->xruns_;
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
