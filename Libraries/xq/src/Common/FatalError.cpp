#include "XQ.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::atomic<int> guard {1};

// "Error <file>:<line>" in at most 99 characters; a path too long for that
// keeps its end, which names the file.
void FatalText(char (&text)[100], const char* file, int line)
{
    const std::string number = ":" + std::to_string(line);
    std::string path = file;
    const std::size_t room = sizeof text - 1 - std::strlen("Error ") - number.size();
    if (path.size() > room)
        path = "..." + path.substr(path.size() - (room - 3));
    const std::string whole = "Error " + path + number;
    std::memcpy(text, whole.c_str(), whole.size() + 1);
}

}  // namespace

void FatalError(const char* file, int line)
{
    if (--guard < 0) {
        // Another fatal error is being reported already; stop here for a
        // debugger instead of reporting twice.
        ++guard;
        std::raise(SIGTRAP);
        _exit(1);
    }
    char text[100];
    FatalText(text, file, line);
    SystemMessageBox(text, 0, 7);
    std::fflush(nullptr);
    fcloseall();
    _exit(1);
}
