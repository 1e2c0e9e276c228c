#pragma once

#include <string>

// What a program run from the shell, without a display, left behind.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` (already quoted for the shell) in a
// folder of its own, with no display to open.
ProgramRun RunProgram(const std::string& program, const std::string& arguments);
