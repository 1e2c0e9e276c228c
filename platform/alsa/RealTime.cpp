/*
 * Thin pthread wrappers: priority is ten steps above the SCHED_FIFO minimum, and failing calls
 * leave the thread unchanged.
 */
#include "RealTime.h"

#include <pthread.h>
#include <sched.h>

namespace wave {

void RaiseToRealTime()
{
    sched_param param {};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

void NameThread(const char* name)
{
    pthread_setname_np(pthread_self(), name);
}

}  // namespace wave
