#pragma once

#include <string>

// The window that asked for a dialog, in another program (standhost, or the
// host the organ lives in): the dialog's windows carry that program's class,
// as its own windows do, stay above it and open centred on it. The display
// must be open.
struct AskingWindow {
    // The top-level window the given one lies in (0 when none was given or
    // it is gone), its place on the screen and its class.
    unsigned long window = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string name;
    std::string className;
};

// The top-level window that holds the given one; without one, the class is
// made from fallbackName as the toolkit makes it ("standhost", "Standhost").
AskingWindow FindAskingWindow(unsigned long given, const std::string& fallbackName);

// From now on every window of the toolkit that comes up carries the asker's
// class, is transient for its window and is centred on it; after the second
// call, every window of the desktop's toolkit (GTK 2, loaded before) too.
void DressToolkitWindows(const AskingWindow& asker);
void DressDesktopWindows();
