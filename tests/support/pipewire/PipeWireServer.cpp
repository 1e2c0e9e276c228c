#include "PipeWireServer.h"

#include "LoggedChild.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string Program(const std::string& name)
{
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
    for (std::string folder; std::getline(path, folder, ':');)
        if (access((folder + "/" + name).c_str(), X_OK) == 0)
            return folder + "/" + name;
    return "";
}

bool WaitUntil(const auto& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool Ended(int pid)
{
    int status;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// What a client needs to find the server and its session bus; the daemons
// also keep their configuration and state in the folder, never in the
// user's.
std::vector<std::pair<std::string, std::string>> ClientVariables(const fs::path& folder)
{
    return {{"XDG_RUNTIME_DIR", folder.string()}, {"PIPEWIRE_RUNTIME_DIR", folder.string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "bus").string()}};
}

std::vector<std::pair<std::string, std::string>> DaemonVariables(const fs::path& folder)
{
    auto variables = ClientVariables(folder);
    variables.insert(variables.end(),
        {{"XDG_CONFIG_HOME", (folder / "config").string()}, {"XDG_STATE_HOME", (folder / "state").string()},
            {"XDG_DATA_HOME", (folder / "data").string()}});
    return variables;
}

}  // namespace

bool PipeWireServer::Installed()
{
    for (const char* program : {"pipewire", "wireplumber", "dbus-daemon", "pw-record", "pw-metadata"})
        if (Program(program).empty())
            return false;
    return true;
}

PipeWireServer::PipeWireServer(int rate) : rate_(rate)
{
    std::string pattern = (fs::temp_directory_path() / "q9-pipewire-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    folder_ = pattern;
    fs::create_directories(folder_ / "config" / "pipewire" / "pipewire.conf.d");
    // The machine's graph at the test's rate alone, so that nothing between
    // a client and the sink resamples, with the sink that the session
    // manager makes the default: no sound card is there to be found. The
    // daemon also speaks PulseAudio's protocol, in the runtime folder where
    // PulseAudio's clients look for their server, as a desktop's does.
    std::ofstream(folder_ / "config" / "pipewire" / "pipewire.conf.d" / "q9-null-sink.conf")
        << "context.properties = { default.clock.rate = " << rate << " default.clock.allowed-rates = [ " << rate
        << " ] }\n"
        << "context.modules = [ { name = libpipewire-module-protocol-pulse"
        << " args = { server.address = [ \"unix:native\" ] } } ]\n"
        << "context.objects = [\n"
        << "  { factory = adapter\n"
        << "    args = { factory.name = support.null-audio-sink node.name = \"" << kSink
        << "\" node.description = \"Q9 test sink\" media.class = \"Audio/Sink\" audio.position = [ FL FR ]"
        << " audio.rate = " << rate << " monitor.channel-volumes = true } }\n"
        << "]\n";
    bus_ = Spawn({Program("dbus-daemon"), "--session", "--nofork", "--nopidfile",
                     "--address=unix:path=" + (folder_ / "bus").string()},
        "dbus.log");
    if (bus_ <= 0 || !WaitUntil([&] { return fs::exists(folder_ / "bus") || Ended(bus_); }, std::chrono::seconds(10)))
        return;
    StartDaemons();
}

PipeWireServer::~PipeWireServer()
{
    End(manager_, SIGTERM);
    End(daemon_, SIGTERM);
    End(bus_, SIGTERM);
    std::error_code error;
    if (!folder_.empty())
        fs::remove_all(folder_, error);
}

// Starts a program with the daemons' environment, its output appended to
// the log in the folder; answers its pid, or -1. It ends with the test's
// process.
int PipeWireServer::Spawn(const std::vector<std::string>& argv, const std::string& log) const
{
    const auto variables = DaemonVariables(folder_);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = text.starts_with("PIPEWIRE_REMOTE=");
        for (const auto& [name, value] : variables)
            replaced = replaced || text.starts_with(name + "=");
        if (!replaced)
            environment.push_back(text);
    }
    for (const auto& [name, value] : variables)
        environment.push_back(name + "=" + value);
    return StartLoggedChild(argv, (folder_ / log).string(), &environment);
}

// Brings up the daemon and its session manager, and waits until the
// manager has made the null sink the default sink: from then on a client's
// stream is linked to it. Generous: a loaded machine may take seconds.
void PipeWireServer::StartDaemons()
{
    daemon_ = Spawn({Program("pipewire")}, "pipewire.log");
    if (daemon_ <= 0)
        return;
    // The session manager ends at once when it finds no daemon to talk to.
    WaitUntil([&] { return Tool("pw-cli info 0") == 0 || Ended(daemon_); }, std::chrono::seconds(30));
    manager_ = Spawn({Program("wireplumber")}, "wireplumber.log");
    const bool up = WaitUntil([&] { return SinkIsDefault() || Ended(daemon_); }, std::chrono::seconds(30));
    if (!up || Ended(daemon_)) {
        daemon_ = -1;
        End(manager_, SIGTERM);
    }
}

bool PipeWireServer::SinkIsDefault() const
{
    const std::string command = Environment() + " timeout 5 pw-metadata -n default 0 default.audio.sink 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    return text.find(std::string("\"name\":\"") + kSink + "\"") != std::string::npos;
}

std::string PipeWireServer::Environment() const
{
    std::string text = "PIPEWIRE_REMOTE= ";
    for (const auto& [name, value] : ClientVariables(folder_))
        text += name + "='" + value + "' ";
    return text;
}

void PipeWireServer::BeTheDefault() const
{
    unsetenv("PIPEWIRE_REMOTE");
    for (const auto& [name, value] : ClientVariables(folder_))
        setenv(name.c_str(), value.c_str(), 1);
}

std::string PipeWireServer::Log() const
{
    std::string text;
    for (const char* log : {"dbus.log", "pipewire.log", "wireplumber.log"}) {
        std::ifstream in(folder_ / log);
        text += std::string("--- ") + log + "\n" +
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}

void PipeWireServer::End(int& pid, int signal)
{
    if (pid <= 0)
        return;
    kill(pid, signal);
    if (signal != SIGKILL && !WaitUntil([&] { return Ended(pid); }, std::chrono::seconds(10)))
        kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    pid = -1;
}

void PipeWireServer::Kill()
{
    End(daemon_, SIGKILL);
    // The session manager ends once it has lost the daemon.
    if (manager_ > 0 && WaitUntil([&] { return Ended(manager_); }, std::chrono::seconds(10)))
        manager_ = -1;
    End(manager_, SIGTERM);
}

void PipeWireServer::StartAgain()
{
    if (bus_ > 0 && daemon_ <= 0)
        StartDaemons();
}

int PipeWireServer::Tool(const std::string& arguments) const
{
    const std::string command = Environment() + " timeout 20 " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

PipeWireRecorder::PipeWireRecorder(const PipeWireServer& server) : rate_(server.Rate())
{
    static int serial = 0;
    const std::string name = "q9-recorder-" + std::to_string(++serial);
    file_ = server.Folder() / (name + ".wav");
    pid_ = server.Spawn({Program("pw-record"), "--target", PipeWireServer::kSink, "-P",
                            "{ stream.capture.sink = true node.name = " + name + " }", "--format", "f32", "--rate",
                            std::to_string(server.Rate()), "--channels", "2", file_.string()},
        name + ".log");
}

PipeWireRecorder::~PipeWireRecorder()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status;
        waitpid(pid_, &status, 0);
    }
    std::error_code error;
    fs::remove(file_, error);
}

bool PipeWireRecorder::Ready(int seconds) const
{
    return pid_ > 0 && WaitUntil([&] { return Recorded() > 0; }, std::chrono::seconds(seconds));
}

// Where the samples begin: the header's own sizes are written only when the
// recording ends, so the samples run to the end of the file as written so far.
std::size_t PipeWireRecorder::DataStart() const
{
    std::ifstream in(file_, std::ios::binary);
    std::string header(4096, '\0');
    in.read(header.data(), std::streamsize(header.size()));
    header.resize(std::size_t(in.gcount()));
    for (std::size_t at = 12; at + 8 <= header.size();) {
        if (header.compare(at, 4, "data") == 0)
            return at + 8;
        std::uint32_t size = 0;
        std::memcpy(&size, header.data() + at + 4, 4);
        at += 8 + size + (size & 1);
    }
    return 0;
}

long PipeWireRecorder::Recorded() const
{
    const std::size_t start = DataStart();
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file_, error);
    return start == 0 || error || size < start ? 0 : long((size - start) / (2 * sizeof(float)));
}

std::vector<float> PipeWireRecorder::Left() const
{
    const std::size_t start = DataStart();
    if (start == 0)
        return {};
    std::ifstream in(file_, std::ios::binary);
    in.seekg(std::streamoff(start));
    const std::string bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> left(bytes.size() / (2 * sizeof(float)));
    for (std::size_t i = 0; i < left.size(); ++i)
        std::memcpy(&left[i], bytes.data() + i * 2 * sizeof(float), sizeof(float));
    return left;
}

std::vector<float> PipeWireRecorder::Sound(double skip, double seconds, int limit) const
{
    const std::size_t from = std::size_t(skip * rate_);
    const std::size_t length = std::size_t(seconds * rate_);
    std::vector<float> left;
    std::size_t first = 0;
    WaitUntil(
        [&] {
            left = Left();
            first = std::size_t(
                std::find_if(left.begin(), left.end(), [](float v) { return std::fabs(v) > 1e-3f; }) - left.begin());
            return left.size() >= first + from + length;
        },
        std::chrono::seconds(limit));
    if (left.size() < first + from + length)
        return {};
    return std::vector<float>(left.begin() + long(first + from), left.begin() + long(first + from + length));
}
