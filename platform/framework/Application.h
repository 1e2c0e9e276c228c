#pragma once

#include <functional>

// The application shell of the standalone host on FLTK 1.3: the display, the
// message loop and its exit code. GUI thread only, except Quit.
//
// Usage:
//     if (!framework::OpenDisplay()) return 1;   // message already on stderr
//     ... build windows, start timers ...
//     return framework::Run();                   // the first non-zero Quit code
namespace framework {

// Connects to the X display once. Without one (DISPLAY unset or the server
// unreachable) it writes a clear message on standard error and answers false;
// the toolkit is never asked to open it itself, since it would abort.
bool OpenDisplay();
bool HasDisplay();

// Sends what is pending to the X server and waits until it has handled it,
// so that the windows it uncovered have been told to draw.
void SyncDisplay();

// Runs the message loop until a quit request; answers the exit code.
int Run();

// Asks the loop to end with this code. The first non-zero code wins: a later
// Quit(0) cannot hide an earlier failure. Safe from any thread.
void Quit(int exitCode);
bool QuitRequested();
// Quit for a way out that no one stays to answer (a signal at logout, the
// display lost): every modal loop, the one running and any the shutdown
// opens, ends at once as its cancel. Safe from any thread.
void QuitAtOnce(int exitCode);
bool QuittingAtOnce();
// Whether the caller runs on the thread that opened the display.
bool OnGuiThread();

// Runs work on the GUI thread: at once when called there (or before the
// display is open), else handed to the loop, which runs it soon.
void RunOnGuiThread(std::function<void()> work);
// Runs work from the loop once, after what is already pending.
void Defer(std::function<void()> work);

}  // namespace framework
