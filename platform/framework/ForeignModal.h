#pragma once

#include "DialogBackend.h"

#include <functional>

// While a dialog of another program is the user's (the file chooser runs as
// a program of its own), the loop goes on as under a modal dialog of ours:
// windows redraw and timers run, but the main window takes no input. Key and
// button releases still pass, so that nothing held before stays held.
namespace framework {

// Runs the loop until finished answers true, asking it every few hundredths
// of a second, or until an exit that no one stays for (QuitAtOnce): the
// caller then ends the other program itself. A null owner covers no client
// window; the toolkit's windows take no input all the same, except a modal
// one of ours shown meanwhile.
void RunModalUntil(const OwnerWindow* owner, const std::function<bool()>& finished);
// One turn of the loop the same way, without waiting: for a plug-in that
// waits on such a dialog of its own and asks its host for time meanwhile.
// None is taken inside a turn or such a run. GUI thread only.
void RunModalTurn();
// Whether such a run is going on: the frames' own key handling then lets
// only releases through.
bool ForeignModalRunning();

}  // namespace framework
