#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Choosing a tonewheel set by MIDI must not read a file or show a message on
// the audio thread. The audio thread only posts the chosen menu position
// here, which never blocks; a worker thread of the plug-in picks it up and
// serves it (loads the set aside and swaps it in whole). When several
// requests come before the worker wakes, the latest wins.
class Q9TonewheelRequests {
public:
    using Serve = std::function<void(int position)>;

    explicit Q9TonewheelRequests(Serve serve);
    // Stops the worker; a request it has not begun is dropped.
    ~Q9TonewheelRequests();
    Q9TonewheelRequests(const Q9TonewheelRequests&) = delete;
    Q9TonewheelRequests& operator=(const Q9TonewheelRequests&) = delete;

    // Any thread; position 0 or above.
    void post(int position);
    void stop();

private:
    static constexpr int kNone = -1;
    static constexpr int kStop = -2;

    void run();

    Serve serve;
    std::atomic<int> request {kNone};
    std::thread worker;
};
