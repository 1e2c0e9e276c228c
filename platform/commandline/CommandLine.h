#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

// What each of our programs says about itself before it reads its own
// arguments: --help prints its usage on standard output and --version the
// version of the build, and both end the program with 0. An option ("--...")
// it does not know is a wrong argument, as is a wrong count the program finds
// itself: the usage goes to standard error and the program ends with 2.
namespace cli {

struct Usage {
    std::string_view name;
    // What follows the name on the usage line: "SONG.mid OUT.wav [PLUGIN]".
    std::string_view synopsis;
    // What the program does, in lines that each end in '\n'.
    std::string_view about;

    // The status to end with when `given` asks for the help or the version or
    // holds an option not among `options`; nothing when the program goes on.
    // A program whose arguments are free text passes only those that may be
    // options.
    std::optional<int> Answer(std::span<char* const> given, std::initializer_list<std::string_view> options = {}) const;
    // Prints the usage on standard error; the status of a wrong argument.
    int Wrong() const;
};

// The arguments after the program's name.
inline std::span<char* const> Arguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

}  // namespace cli
