#include "ChooserProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/msgbox/MessageSink.h"
#include "src/module/ModulePath.h"

extern char** environ;

namespace {

constexpr const char* kProgramName = "q9-filedialog";
// The program's status for a dialog it could not show.
constexpr int kNotShown = 3;

bool IsExecutable(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    const char* mode = std::getenv("Q9_FILEDIALOG");
    return display && *display && !(mode && std::strcmp(mode, "cancel") == 0);
}

// Appends what the program has printed so far; answers whether its output
// has ended. On a blocking descriptor that is everything it prints.
bool ReadAvailable(int output, std::string& path)
{
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(output, chunk, sizeof chunk);
        if (got > 0) {
            path.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return got == 0 || errno != EAGAIN;
        }
    }
}

void SetBlocking(int descriptor, bool blocking)
{
    const int flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// The program's file: the one Q9_FILEDIALOG_PROGRAM names, else the one
// beside our binary.
std::string Wanted()
{
    const char* named = std::getenv("Q9_FILEDIALOG_PROGRAM");
    return named && *named ? std::string(named) : ModuleFolder() + "/" + kProgramName;
}

// The environment with the mode that asks for the toolkit's own chooser in
// place of the one the caller's environment sets.
std::vector<char*> ToolkitEnvironment()
{
    static char toolkit[] = "Q9_FILEDIALOG=toolkit";
    std::vector<char*> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (!std::string_view(*variable).starts_with("Q9_FILEDIALOG=")) {
            variables.push_back(*variable);
        }
    }
    variables.push_back(toolkit);
    variables.push_back(nullptr);
    return variables;
}

bool ToolkitAsked()
{
    const char* mode = std::getenv("Q9_FILEDIALOG");
    return mode && std::strcmp(mode, "toolkit") == 0;
}

struct Outcome {
    FileDialogAnswer answer;
    // Why no answer came, for the user; empty when one did (a cancel too).
    std::string failure;
    // Whether the program ran: then a failure was its chooser's.
    bool ran = false;
};

// Reads everything the program prints, the caller's loop going on meanwhile
// where it has one, then collects its exit status.
Outcome Collect(const std::string& program, pid_t child, int output)
{
    std::string path;
    bool ended = false;
    bool givenUp = false;
    if (const FileDialogLoop& loop = CurrentFileDialogLoop()) {
        SetBlocking(output, false);
        loop([&] { return ended = ended || ReadAvailable(output, path); });
        SetBlocking(output, true);
        // A loop that gave up before the answer (the program is asked to
        // exit) takes the chooser's window away with it: cancelled. The
        // chooser keeps nothing, and must not outlast us by ignoring a
        // request. Its end by our signal is no failure to tell.
        if (!ended) {
            kill(child, SIGKILL);
            givenUp = true;
        }
    }
    if (!ended) {
        ReadAvailable(output, path);
    }
    close(output);
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    Outcome outcome;
    outcome.ran = true;
    // A host that ignores SIGCHLD reaps the program itself (ECHILD); its
    // output is then the only answer there is.
    // Ended by a signal that asks a program to end (as at logout) it failed
    // at nothing: that is a cancel; any other signal is a crash.
    const bool crashed = !givenUp && waited == child && WIFSIGNALED(status) && WTERMSIG(status) != SIGTERM &&
        WTERMSIG(status) != SIGINT && WTERMSIG(status) != SIGHUP;
    if (crashed) {
        const int signal = WTERMSIG(status);
        outcome.failure = program + " was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    } else if (waited == child && WIFEXITED(status) && WEXITSTATUS(status) == kNotShown) {
        outcome.failure = program + " could not show it";
    } else if (waited == child && WIFEXITED(status) && WEXITSTATUS(status) > 1) {
        outcome.failure = program + " ended with status " + std::to_string(WEXITSTATUS(status));
    }
    const bool succeeded = waited == child ? WIFEXITED(status) && WEXITSTATUS(status) == 0 : errno == ECHILD;
    outcome.answer.chosen = succeeded && !path.empty();
    if (outcome.answer.chosen) {
        outcome.answer.path = path;
    }
    return outcome;
}

// Tells the user why the chooser did not come, as every message of ours is
// told: in a box where one can be shown, else on standard error.
void Report(const std::string& title, const std::string& failure)
{
    msgbox::Show(("The file chooser could not be shown: " + failure + ".").c_str(), title.c_str(), msgbox::kOk);
}

// Runs the program with arguments, its windows owned by owner; its output
// is the answer's path. With toolkit set it is asked for the toolkit's own
// chooser.
Outcome Spawn(std::vector<std::string> arguments, unsigned long owner, bool toolkit = false)
{
    std::string program = ChooserProgram::Location();
    if (program.empty()) {
        return {{}, "there is no program " + Wanted()};
    }
    // Its windows carry our class where no window of ours asks.
    std::vector<std::string> options {"--class", program_invocation_short_name};
    if (owner) {
        options.insert(options.end(), {"--owner", std::to_string(owner)});
    }
    arguments.insert(arguments.begin(), options.begin(), options.end());
    std::vector<char*> argv {program.data()};
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return {{}, std::string("no pipe could be made for it (") + std::strerror(errno) + ")"};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<char*> environment = toolkit ? ToolkitEnvironment() : std::vector<char*> {};
    pid_t child = 0;
    const int failed =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), toolkit ? environment.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return {{}, program + " could not be started (" + std::strerror(failed) + ")"};
    }
    return Collect(program, child, pipeEnds[0]);
}

}  // namespace

std::vector<std::string> ChooserProgram::Arguments(const FileDialogRequest& request)
{
    std::vector<std::string> arguments {request.kind == FileDialogRequest::Kind::Save ? "save" : "open", request.title,
        request.folder, request.file, request.defaultExtension};
    for (const auto& [description, patterns] : request.filters) {
        arguments.push_back(description);
        arguments.push_back(patterns);
    }
    return arguments;
}

std::string ChooserProgram::Location()
{
    const std::string program = Wanted();
    return IsExecutable(program) ? program : std::string();
}

FileDialogAnswer ChooserProgram::Run(const FileDialogRequest& request)
{
    if (!HasDisplay()) {
        return {};
    }
    Outcome outcome = Spawn(Arguments(request), request.owner);
    if (!outcome.failure.empty()) {
        Report(request.title, outcome.failure);
        // The desktop's chooser failed, where the toolkit's own may not.
        if (outcome.ran && !ToolkitAsked()) {
            outcome = Spawn(Arguments(request), request.owner, true);
            if (!outcome.failure.empty()) {
                Report(request.title, outcome.failure);
            }
        }
    }
    return outcome.answer;
}

int ChooserProgram::ShowMessage(const char* text, const char* caption, int kind, int)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return -1;
    }
    const Outcome outcome = Spawn({"message", std::to_string(kind), caption, text}, CurrentMessageOwner());
    return outcome.answer.chosen ? std::atoi(outcome.answer.path.c_str()) : -1;
}

void ChooserProgram::EndChildren()
{
    // Each thread's children are listed apart. The name, never the process
    // group, tells ours: the group may hold programs that are not ours.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child; children >> child;) {
            std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
            std::string name;
            if (std::getline(comm, name) && name == kProgramName)
                kill(child, SIGTERM);
        }
    }
}
