#include "ErrorScheme.h"

TMessage* PendingMessage = nullptr;
thread_local std::int32_t DestructionDepth = 0;

void RaiseError(TMessage& m)
{
    if (DestructionDepth == 0)
        PendingMessage = &m;
    throw 0;
}

void RaisePending()
{
    if (PendingMessage)
        RaiseError(*PendingMessage);
}
