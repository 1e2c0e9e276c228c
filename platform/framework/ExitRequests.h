#pragma once

// The ways out that are not the program's own: a termination signal
// (SIGTERM from a logout or a service manager, SIGHUP from a closed
// terminal, SIGINT from Ctrl+C) and the loss of the X display. Each asks the
// message loop to end as File, Exit does, so that the usual shutdown runs
// after it: the session and the settings are kept, held notes let go. No one
// is there to answer: a dialog, message box or file chooser that is up ends
// as its cancel, and so does any the shutdown opens.
//
// A second signal while the shutdown runs changes nothing. A hang-up or
// interrupt that the program was started to ignore (nohup, a background job)
// stays ignored. Once the display is lost, the X calls of the shutdown fail
// at once and do nothing.
//
// Usage (once, after OpenDisplay):
//     framework::QuitOnExitRequests();
namespace framework {

void QuitOnExitRequests();

}  // namespace framework
