#pragma once

#include "tests/support/TemporaryFolder.h"

#include <string>
#include <sys/types.h>

// The framework's test program run as a user runs it, on the test's display,
// with settings of its own.
class ShellRun {
public:
    // settings: lines of the settings file after its header; script: the
    // frame's test script (none when empty).
    ShellRun(const std::string& settings, const std::string& script);
    ~ShellRun();

    // Waits until the output holds text; false after the time.
    bool WaitFor(const std::string& text, double seconds = 10);
    // Waits for the program to end; its exit status, -1 when it did not end.
    int Wait(double seconds = 10);
    std::string Output() const;
    std::string Settings() const;
    // The frame's window, once it is on the screen and has the keyboard; 0
    // when it did not come.
    unsigned long Frame();
    // xdotool with these arguments, for instance "key alt+f".
    static void Xdotool(const std::string& arguments);
    // Waits until the screen shows what the next key is meant for: "popup",
    // "nopopup" (an open menu, none), "focus TITLE"; false after the time.
    static bool XWait(const std::string& what);
    // A close request to the frame, as a window manager sends it.
    void Close();
    // Another window takes the keyboard focus.
    void TakeFocusAway();

private:
    // The frame's window id as the program printed it, at once.
    unsigned long FrameId();

    TemporaryFolder temporary_ {"q9-shell"};
    std::string folder_ = temporary_.path().string();
    pid_t pid_ = -1;
};
