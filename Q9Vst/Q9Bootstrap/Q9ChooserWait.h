#pragma once

class AudioEffectX;

// While a file chooser of the organ's own runs (a program of its own), the
// host keeps its time: the plug-in asks it for idle every 50 ms, so that its
// windows redraw and its timers run. A host that answers audioMasterIdle
// with nothing simply waits, as without this. The organs' own editors put
// back what the chooser's window uncovers.
//
// The wait is the process's, like the chooser's backend; it asks through
// the newest organ still alive. Choosers are asked only on the GUI thread,
// from inside a call of the host into one of its organs, and a VST 2 host
// answers audioMasterIdle with time for its whole GUI, whichever effect
// names the caller: any live organ is a caller the host knows.
void JoinChooserWait(AudioEffectX* organ);
// The organ goes: the wait no longer asks through it.
void LeaveChooserWait(AudioEffectX* organ);
