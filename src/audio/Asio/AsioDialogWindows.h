#pragma once

#include "IASIO.h"

// The ASIO port's three dialogs as windows: "ASIO Properties", "ASIO
// Routing" and "ASIO Clockrate", each over its logic.
class TAsioDialogWindows : public IAsioDialogs {
public:
    void RunSettings(IASIO& port) override;
    void RunRouting(IASIO& port) override;
    float RunClockRate(IASIO& port) override;
};

// The one the host installs.
IAsioDialogs& AsioDialogWindows();
