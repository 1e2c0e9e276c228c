#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts `argv[0]` (a path) with its arguments, its standard input on
// /dev/null and its output appended to the file `log`, as a server or tool
// that a test runs: it ends with the test's process, and one whose test
// ended before it could start never runs. `environment`, where given, is
// its whole environment (else the test's own); `inherited`, where not -1,
// is a descriptor it keeps open. Answers its pid, or -1.
pid_t StartLoggedChild(const std::vector<std::string>& argv, const std::string& log,
    const std::vector<std::string>* environment = nullptr, int inherited = -1);
