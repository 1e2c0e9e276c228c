#pragma once

#include "TStr.h"

// A mark in the settings around a step that may take the whole process down
// (a library's entry, a driver probe): set before the step, cleared after.
// Found still set, it tells that the step crashed, unless the process that
// set it is another one still running: an instance started at the same time is then
// inside its own step. The mark is the value name (1 while set, 0 when
// clear; other values are the caller's) and the process that set it, by id
// and start time, in name + " Process". A set mark without a process (as
// older versions left it) counts as a crash.
//
// Usage:
//     CrashMark mark("ASIOInit");
//     if (mark.Crashed()) ... ask ...
//     mark.Set();
//     Probe();
//     mark.Clear();
class CrashMark {
public:
    explicit CrashMark(TStr name) : name_(name) { }

    bool Crashed() const;
    void Set();
    // Clears the mark when this process set it; another's stays.
    void Clear();

private:
    TStr name_;
};
