#pragma once

#include <jack/jack.h>

// JACK binds a new client's notification socket under the client's name
// alone (/dev/shm/jack_<name>_<uid>_0), whichever server the client opens
// on, and first removes whatever is bound there. Two clients of one name
// opening at once on two servers take each other's socket: one fails to
// open, or opens with its notifications going astray. Our clients open one
// at a time on the machine, under a lock that every process takes: the
// socket is gone by the time the open returns.
namespace jackclient {

// The lock's file, for a command-line JACK tool to be run under (flock).
const char* LockPath();

// jack_client_open, never starting a server: on the server named, or on the
// default one (JACK_DEFAULT_SERVER) when server is null.
jack_client_t* Open(const char* name, const char* server, jack_status_t* status);

}  // namespace jackclient
