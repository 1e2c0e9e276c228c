#include "ChooserProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/module/ModulePath.h"

extern char** environ;

namespace {

constexpr const char* kProgramName = "q9-filedialog";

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

// Reads everything the program prints, the caller's loop going on meanwhile
// where it has one, then collects its exit status.
FileDialogAnswer Collect(pid_t child, int output)
{
    std::string path;
    bool ended = false;
    if (const FileDialogLoop& loop = CurrentFileDialogLoop()) {
        SetBlocking(output, false);
        loop([&] { return ended = ended || ReadAvailable(output, path); });
        SetBlocking(output, true);
        // A loop that gave up before the answer (the program is asked to
        // exit) takes the chooser's window away with it: cancelled. The
        // chooser keeps nothing, and must not outlast us by ignoring a
        // request.
        if (!ended) {
            kill(child, SIGKILL);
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
    // A host that ignores SIGCHLD reaps the program itself (ECHILD); its
    // output is then the only answer there is.
    bool succeeded = waited == child ? WIFEXITED(status) && WEXITSTATUS(status) == 0 : errno == ECHILD;
    FileDialogAnswer answer;
    answer.chosen = succeeded && !path.empty();
    if (answer.chosen) {
        answer.path = path;
    }
    return answer;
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
    const char* named = std::getenv("Q9_FILEDIALOG_PROGRAM");
    const std::string program = named && *named ? std::string(named) : ModuleFolder() + "/" + kProgramName;
    return IsExecutable(program) ? program : std::string();
}

FileDialogAnswer ChooserProgram::Run(const FileDialogRequest& request)
{
    if (!HasDisplay()) {
        return {};
    }
    return Spawn(Arguments(request));
}

int ChooserProgram::ShowMessage(const char* text, const char* caption, int kind, int)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return -1;
    }
    FileDialogAnswer answer = Spawn({"message", std::to_string(kind), caption, text});
    return answer.chosen ? std::atoi(answer.path.c_str()) : -1;
}

FileDialogAnswer ChooserProgram::Spawn(std::vector<std::string> arguments)
{
    std::string program = Location();
    if (program.empty()) {
        return {};
    }
    std::vector<char*> argv {program.data()};
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = 0;
    int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return {};
    }
    return Collect(child, pipeEnds[0]);
}
