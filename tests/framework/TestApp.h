#pragma once

#include "TApp.h"

// The application base with nothing of its own: its timers, idle list and
// title, for tests of the framework on a display.
class TestApp : public TApp {
public:
    int IsOK() override { return 1; }
    void PostInit() override { }
    void ShowAbout() override { }
};
