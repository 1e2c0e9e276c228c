/*
 * Repeats a measurement up to the allowed number of attempts. A shared atomic counts server xruns,
 * so a take can tell whether the server dropped cycles while it ran. Q9_LATE_CYCLES decides
 * whether timing problems fail the test or are only printed.
 */
#include "Paced.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<long> serverXruns {0};

int Attempts()
{
    const char* text = std::getenv("Q9_PACED_ATTEMPTS");
    // For example, "7" gives 3, while "0" or text that is not a number gives 1.
    return text ? std::clamp(std::atoi(text), 1, 3) : 1;
}

bool TimingFails()
{
    const char* verdict = std::getenv("Q9_LATE_CYCLES");
    return verdict && std::string(verdict) == "fail";
}

}  // namespace

std::string Paced(const std::function<std::string(int attempt)>& measure)
{
    std::string failure;
    for (int attempt = 1, attempts = Attempts(); attempt <= attempts; ++attempt) {
        const long xrunsBefore = serverXruns.load();
        failure = measure(attempt);
        if (failure.empty())
            return failure;
        // A failure is excused only when timing problems are only counted and the xrun count rose
        // during this take.
        if (!TimingFails() && serverXruns.load() > xrunsBefore) {
            std::fprintf(stderr, "paced attempt %d of %d spoilt by the server's dropped cycles (counted only): %s\n",
                attempt, attempts, failure.c_str());
            return "";
        }
        std::fprintf(stderr, "paced attempt %d of %d failed: %s\n", attempt, attempts, failure.c_str());
    }
    return failure;
}

void NoteServerXrun()
{
    ++serverXruns;
}

std::string LateCyclesOfOurs(long late)
{
    if (late == 0)
        return "";
    const std::string text = std::to_string(late) + " late cycles of ours";
    if (TimingFails())
        return text;
    std::fprintf(stderr, "%s (counted only)\n", text.c_str());
    return "";
}
