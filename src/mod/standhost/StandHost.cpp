#include "platform/commandline/CommandLine.h"
#include "src/mod/DApp.h"

#include <csignal>

// The standalone host takes no arguments: it answers --help and --version
// before it opens a display.
int main(int argc, char** argv)
{
    const cli::Usage usage {"standhost", "", "Plays the Q9.001 organ beside it in a window of its own.\n"};
    if (const auto status = usage.Answer(cli::Arguments(argc, argv)))
        return *status;
    if (argc > 1)
        return usage.Wrong();
    // A file size limit makes a write fail with its message, as a full disk
    // does, instead of ending the program with the session half written.
    std::signal(SIGXFSZ, SIG_IGN);
    // A note written to a standard error whose reader has gone (a pipe into
    // `head`, a launcher that closed its end) is lost, and the program plays
    // on.
    std::signal(SIGPIPE, SIG_IGN);
    DApp app;
    app.InitInstance();
    const int code = app.Run();
    return app.ExitInstance(code);
}
