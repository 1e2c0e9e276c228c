#pragma once

// The application's entries that the plug-in wrapper calls without knowing
// the application classes: keys that the plug-in's editor passes on to the
// host, and the quit request of a start that failed. Both are process-wide,
// as the application is.

// Receives computer keys as the host's own window does (GUI thread).
class IKeyReceiver {
public:
    virtual ~IKeyReceiver() = default;
    // modifiers: bit 0 shift, bit 1 control; scanCode as the keyboard gives it.
    virtual void OnKey(int modifiers, int scanCode, bool down) = 0;
};

// The application sets itself for its lifetime; null when none.
void SetKeyReceiver(IKeyReceiver* receiver);
IKeyReceiver* GetKeyReceiver();

// Asks the program to end with exitCode; the first non-zero code stays.
void PostQuitRequest(int exitCode);
// The code asked for, 0 when none.
int QuitRequestCode();
