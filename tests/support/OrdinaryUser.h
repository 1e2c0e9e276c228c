#pragma once

#include <grp.h>
#include <unistd.h>

// Root may write any file: what an ordinary user may not do is tried in a
// child process (a death test's) that has become "nobody". True when the
// process is an ordinary user now.
inline bool BecomeOrdinaryUser()
{
    const uid_t nobody = 65534;
    return geteuid() != 0 ||
        (setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
            setresuid(nobody, nobody, nobody) == 0);
}
