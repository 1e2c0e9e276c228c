/*
 * Runs a program through the shell in a fresh temporary folder with DISPLAY unset. Its two output
 * streams go to files there, which are read back along with the exit status.
 */
#include "ProgramRun.h"

#include "TemporaryFolder.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::string& arguments)
{
    TemporaryFolder folder("q9-commandline");
    const std::string command =
        "cd '" + folder.path().string() + "' && env -u DISPLAY '" + program + "' " + arguments + " >out 2>err";
    const int status = std::system(command.c_str());
    ProgramRun run;
    // A run ended by a signal has no exit code and reports -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Contents(folder.path() / "out");
    run.err = Contents(folder.path() / "err");
    return run;
}
