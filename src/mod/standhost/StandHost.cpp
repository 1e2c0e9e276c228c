#include "src/mod/DApp.h"

#include <csignal>

// The standalone host takes no arguments.
int main()
{
    // A file size limit makes a write fail with its message, as a full disk
    // does, instead of ending the program with the session half written.
    std::signal(SIGXFSZ, SIG_IGN);
    DApp app;
    app.InitInstance();
    const int code = app.Run();
    return app.ExitInstance(code);
}
