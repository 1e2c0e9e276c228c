#pragma once

#include "StandHostRun.h"

#include <cstdio>
#include <filesystem>
#include <string>

// The late cycles the program wrote to its log (Q9_LATE_CYCLES_LOG): their
// count, when it was written, and a line for each of the first ones.
struct LateLog {
    long count = -1;
    long long written = 0;
    Lines cycles;

    // Those that ended within from and to, each by its line; once more were
    // late than have lines, all since before, which the log read then gave.
    Lines Within(long long from, long long to, long before) const
    {
        if (count > long(cycles.size()))
            return Lines(std::size_t(count - before), "one past those with a line");
        Lines within;
        for (const std::string& line : cycles) {
            long long at = 0;
            if (std::sscanf(line.c_str(), "ended at %lld", &at) == 1 && at >= from && at <= to)
                within.push_back(line);
        }
        return within;
    }
};

// The log as the program last wrote it; a count of -1 when it wrote none.
inline LateLog ReadLateLog(const std::filesystem::path& file)
{
    LateLog log;
    const Lines lines = ReadLines(file);
    if (lines.empty() || std::sscanf(lines[0].c_str(), "late cycles: %ld at %lld", &log.count, &log.written) != 2)
        return {};
    log.cycles.assign(lines.begin() + 1, lines.end());
    return log;
}

// The lines, each on a line of its own and indented, for a failure to show.
inline std::string Joined(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}
