#include "JackClientOpen.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace jackclient {

const char* LockPath()
{
    return "/dev/shm/q9-jack-client-open.lock";
}

jack_client_t* Open(const char* name, const char* server, jack_status_t* status)
{
    // Without the lock the open goes ahead as JACK alone would do it.
    const int lock = open(LockPath(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    jack_client_t* client = server
        ? jack_client_open(name, jack_options_t(JackNoStartServer | JackServerName), status, server)
        : jack_client_open(name, JackNoStartServer, status);
    if (lock >= 0)
        close(lock);
    return client;
}

}  // namespace jackclient
