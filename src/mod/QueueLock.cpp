#include "QueueLock.h"

#include <cstdio>
#include <cstdlib>

QueueLock::QueueLock()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    const int inheriting = pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    const int made = pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
    // A queue that ran unlocked would hand the plug-in half-written events;
    // without its lock the host must not run at all.
    if (inheriting != 0 || made != 0) {
        std::fputs("The event queue's lock cannot be made.\n", stderr);
        std::abort();
    }
}

QueueLock::~QueueLock()
{
    pthread_mutex_destroy(&mutex_);
}
