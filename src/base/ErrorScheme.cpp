#include "ErrorScheme.h"

namespace {

// The copies made by the raises on this thread: the one pending and the one
// raised last, which differ while a destructor's error is on its way up.
thread_local TMessage pendingCopy {TStr()};
thread_local TMessage lastCopy {TStr()};

}  // namespace

thread_local TMessage* PendingMessage = nullptr;
thread_local std::int32_t DestructionDepth = 0;

void RaiseError(const TMessage& m)
{
    lastCopy = m;
    if (DestructionDepth == 0) {
        pendingCopy = m;
        PendingMessage = &pendingCopy;
    }
    throw 0;
}

void RaiseLast()
{
    pendingCopy = lastCopy;
    PendingMessage = &pendingCopy;
    throw 0;
}

void ClearPending()
{
    PendingMessage = nullptr;
}
