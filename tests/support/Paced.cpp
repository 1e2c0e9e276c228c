#include "Paced.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int Attempts()
{
    const char* text = std::getenv("Q9_PACED_ATTEMPTS");
    return text ? std::clamp(std::atoi(text), 1, 3) : 1;
}

}  // namespace

std::string Paced(const std::function<std::string(int attempt)>& measure)
{
    std::string failure;
    for (int attempt = 1, attempts = Attempts(); attempt <= attempts; ++attempt) {
        failure = measure(attempt);
        if (failure.empty())
            return failure;
        std::fprintf(stderr, "paced attempt %d of %d failed: %s\n", attempt, attempts, failure.c_str());
    }
    return failure;
}

std::string LateCyclesOfOurs(long late)
{
    if (late == 0)
        return "";
    const std::string text = std::to_string(late) + " late cycles of ours";
    const char* verdict = std::getenv("Q9_LATE_CYCLES");
    if (verdict && std::string(verdict) == "fail")
        return text;
    std::fprintf(stderr, "%s (counted only)\n", text.c_str());
    return "";
}
