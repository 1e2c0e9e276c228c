#include "ExitRequests.h"

#include "Application.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace framework {
namespace {

// The handler may only write to a pipe; the loop reads it.
int wakeRead = -1;
int wakeWrite = -1;

void OnSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
    errno = saved;
}

void SignalArrived(int fd, void*)
{
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) { }
    QuitAtOnce(0);
}

// Xlib calls this when the connection breaks, in place of the toolkit's,
// which ends the program; it must make no X call.
int OnIoError(Display*)
{
    return 0;
}

// Returning (instead of exiting, the default) leaves the connection dead:
// later calls on it fail at once, so the shutdown can run.
void AfterIoError(Display*, void*)
{
    QuitAtOnce(0);
}

}  // namespace

void QuitOnExitRequests()
{
    if (wakeRead < 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;
        }
        wakeRead = ends[0];
        wakeWrite = ends[1];
        Fl::add_fd(wakeRead, FL_READ, SignalArrived);
    }
    struct sigaction action { };
    action.sa_handler = OnSignal;
    // The handler stays: a second signal while the shutdown runs only asks
    // again, where a reset one would end the program before its session is
    // kept.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction before { };
        sigaction(signal, nullptr, &before);
        if (signal == SIGTERM || before.sa_handler != SIG_IGN) {
            sigaction(signal, &action, nullptr);
        }
    }
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(fl_display, AfterIoError, nullptr);
}

}  // namespace framework
