#pragma once

#include "src/base/IBase.h"

// The application's services to the window framework: software timers and
// idle callbacks. A callback answers 0 to end its registration.
using TimerCallback = int (*)(void* value);

class IApp : public virtual IBase {
public:
    // Whether the application came up with everything it needs.
    virtual int IsOK() = 0;
    // Every periodMs (in 50-ms ticks, rounded up) until RemoveTimer or the
    // callback answers 0. Safe from any thread: from another thread the
    // request is handed to the GUI thread.
    virtual void AddTimer(int periodMs, TimerCallback callback, void* value) = 0;
    // The first registration with both the same callback and value.
    virtual void RemoveTimer(TimerCallback callback, void* value) = 0;
    virtual void AddIdle(TimerCallback callback, void* value) = 0;
    virtual void RemoveIdle(TimerCallback callback, void* value) = 0;
};

// The application, or null outside its lifetime.
IApp* GetApp();
