#pragma once

#include "TLock.h"

#include <pthread.h>

// The record of a thread: its priority code, its id and a handle to it.
// Priority codes: 1 highest, 2 lowest, 3 and 4 time-critical, 5 idle, any
// other normal.
struct TThreadRecord {
    int priorityCode = 0;
    pthread_t thread {};
    TLock lock;  // never created; kept for the record's later users

    // The priority on the Windows scale that the codes were made for: +2,
    // -2, 15, -15 or 0.
    int Priority() const;
};

// The one record the library keeps, for the main thread (null while the
// library is down).
TThreadRecord* MainThreadRecord();
// Records the calling thread as the main thread; false when it is recorded
// already or the record cannot be made.
bool MakeMainThreadRecord();
void DeleteMainThreadRecord();
