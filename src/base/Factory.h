#pragma once

#include "IBase.h"
#include "OutOfMemory.h"

#include <new>

// The factory convention: I::New(...) answers the new object's IBase part, or
// null after the out-of-memory report; I::FromBase(base) answers the
// interface, or null when the object does not implement it. A component's
// New and FromBase are usually one line each on top of these two.
template <class T, class... Args> IBase* NewObject(Args&&... args)
{
    T* object = new (std::nothrow) T(static_cast<Args&&>(args)...);
    if (!object)
        ReportOutOfMemory();
    return object;
}

template <class I> I* FromBaseCast(IBase* base)
{
    return dynamic_cast<I*>(base);
}
