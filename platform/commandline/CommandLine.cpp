/*
 * Answers the options every program shares: --help first, then --version, then any "--" argument
 * not listed, which, like a bare "--", is wrong.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cstdio>

namespace cli {

namespace {

void Print(std::FILE* to, const Usage& usage)
{
    // The views carry no terminator, so each is printed by length; an empty synopsis drops its
    // space, giving "usage: NAME".
    std::fprintf(to, "usage: %.*s%s%.*s\n%.*s", int(usage.name.size()), usage.name.data(),
        usage.synopsis.empty() ? "" : " ", int(usage.synopsis.size()), usage.synopsis.data(), int(usage.about.size()),
        usage.about.data());
}

bool Given(std::span<char* const> given, std::string_view option)
{
    // Only exact matches count, so "--help=x" is not the help.
    return std::any_of(given.begin(), given.end(), [option](const char* argument) { return argument == option; });
}

}  // namespace

std::optional<int> Usage::Answer(std::span<char* const> given, std::initializer_list<std::string_view> options) const
{
    if (Given(given, "--help")) {
        Print(stdout, *this);
        return 0;
    }
    if (Given(given, "--version")) {
        // Q9_VERSION is the project's version, defined for this file alone.
        std::printf("%.*s %s\n", int(name.size()), name.data(), Q9_VERSION);
        return 0;
    }
    for (std::string_view argument : given)
        if (argument.starts_with("--") && std::find(options.begin(), options.end(), argument) == options.end())
            return Wrong();
    return std::nullopt;
}

int Usage::Wrong() const
{
    Print(stderr, *this);
    return 2;
}

}  // namespace cli
