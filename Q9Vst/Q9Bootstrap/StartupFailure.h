// Set when building the plug-in failed, its editor and pages included; the
// entry then discards the object. One flag per thread, so that instances
// built at once on two threads do not see each other's failure.
#pragma once

inline thread_local bool q9StartupFailed = false;
