#pragma once

#include "IASIO.h"

#include <chrono>
#include <thread>

// The test's thread as the GUI thread: it takes the ASIO port's posted work
// until the condition holds or the (generous) time is up.
template <class Condition>
bool AsioGuiUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        AsioGuiPoll();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
