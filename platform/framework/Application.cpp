#include "Application.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace framework {
namespace {

std::atomic<bool> quitRequested {false};
std::atomic<int> exitCode {0};
bool displayOpen = false;

}  // namespace

bool OpenDisplay()
{
    if (displayOpen) {
        return true;
    }
    const char* name = std::getenv("DISPLAY");
    Display* display = name && *name ? XOpenDisplay(name) : nullptr;
    if (!display) {
        std::fprintf(stderr, "standhost: cannot open the X display \"%s\"; set DISPLAY to a running X server\n",
            name ? name : "");
        return false;
    }
    fl_open_display(display);
    // Lets Quit wake the loop from another thread.
    Fl::lock();
    displayOpen = true;
    return true;
}

bool HasDisplay()
{
    return displayOpen;
}

int Run()
{
    while (!quitRequested.load()) {
        Fl::wait(1e20);
    }
    return exitCode.load();
}

void Quit(int code)
{
    int none = 0;
    if (code != 0) {
        exitCode.compare_exchange_strong(none, code);
    }
    quitRequested.store(true);
    if (displayOpen) {
        Fl::awake();
    }
}

bool QuitRequested()
{
    return quitRequested.load();
}

}  // namespace framework
