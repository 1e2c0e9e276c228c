/*
 * Keeps the host's display and loop state in file-level variables. OpenDisplay connects once and
 * records the GUI thread. Run then waits in the toolkit loop until quitRequested is set. Quit and
 * QuitAtOnce may set it from any thread and wake the loop. RunOnGuiThread and Defer hand work to
 * the loop as a heap-allocated function, which RunPosted runs and then deletes.
 */
#include "Application.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/XKBlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace framework {
namespace {

// Atomic because Quit and QuitAtOnce may be called from threads other than the one running the
// loop.
std::atomic<bool> quitRequested {false};
std::atomic<bool> quittingAtOnce {false};
std::atomic<int> exitCode {0};
bool displayOpen = false;
std::thread::id guiThread;

}  // namespace

bool OpenDisplay()
{
    if (displayOpen) {
        return true;
    }
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset and is never passed to XOpenDisplay.
    Display* display = name && *name ? XOpenDisplay(name) : nullptr;
    if (!display) {
        std::fprintf(stderr, "standhost: cannot open the X display \"%s\"; set DISPLAY to a running X server\n",
            name ? name : "");
        return false;
    }
    // Held keys then repeat as presses alone, so that a second press of a
    // key tells an auto-repeat.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    fl_open_display(display);
    // Window managers and docks tell the program's windows by their class.
    Fl_Window::default_xclass("standhost");
    // Lets Quit wake the loop from another thread.
    Fl::lock();
    guiThread = std::this_thread::get_id();
    displayOpen = true;
    return true;
}

bool HasDisplay()
{
    return displayOpen;
}

void SyncDisplay()
{
    if (displayOpen) {
        Fl::flush();
        XSync(fl_display, False);
    }
}

int Run()
{
    while (!quitRequested.load()) {
        // Waits with no practical timeout, so only an event or Fl::awake brings the loop back to
        // check the flag.
        Fl::wait(1e20);
    }
    return exitCode.load();
}

void Quit(int code)
{
    int none = 0;
    if (code != 0) {
        // Replaces only a zero code: Quit(2) then Quit(5) leaves 2.
        exitCode.compare_exchange_strong(none, code);
    }
    quitRequested.store(true);
    if (displayOpen) {
        // Fl::lock is only taken once the display is open, so the loop is only woken after that.
        Fl::awake();
    }
}

bool QuitRequested()
{
    return quitRequested.load();
}

void QuitAtOnce(int code)
{
    quittingAtOnce.store(true);
    Quit(code);
}

bool QuittingAtOnce()
{
    return quittingAtOnce.load();
}

bool OnGuiThread()
{
    return displayOpen && std::this_thread::get_id() == guiThread;
}

namespace {

void RunPosted(void* posted)
{
    auto* job = static_cast<std::function<void()>*>(posted);
    (*job)();
    // Each posted job is run once and then freed here.
    delete job;
}

}  // namespace

void Defer(std::function<void()> work)
{
    Fl::add_timeout(0.0, RunPosted, new std::function<void()>(std::move(work)));
}

void RunOnGuiThread(std::function<void()> work)
{
    // Before the display is open there is no loop to post to, so the work runs on the caller's
    // thread.
    if (!displayOpen || std::this_thread::get_id() == guiThread) {
        work();
        return;
    }
    Fl::awake(RunPosted, new std::function<void()>(std::move(work)));
}

}  // namespace framework
