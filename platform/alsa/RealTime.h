#pragma once

namespace wave {

// The calling thread takes the real-time priority that the port's timer,
// its feeder and its reader share: the threads that hand the device its
// audio are as urgent as the one that renders it, or at a short play-ahead
// the device runs dry behind the machine's other work. Where the system
// refuses (a user without real-time rights), the thread stays as it was.
void RaiseToRealTime();

// Names the calling thread as the system lists it (at most 15 characters).
void NameThread(const char* name);

}  // namespace wave
