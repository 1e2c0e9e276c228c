#pragma once

#include <pthread.h>

// The event queue's lock: re-entrant and priority-inheriting, so that the
// audio context, waiting for a MIDI or GUI thread that holds it, lends that
// thread its priority instead of waiting behind the threads in between.
// Held only for a few stores; lock and unlock never allocate.
class QueueLock {
public:
    QueueLock();
    ~QueueLock();
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

    void lock() { pthread_mutex_lock(&mutex_); }
    void unlock() { pthread_mutex_unlock(&mutex_); }

private:
    pthread_mutex_t mutex_;
};
