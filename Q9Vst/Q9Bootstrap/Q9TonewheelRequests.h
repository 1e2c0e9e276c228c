#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Work the audio thread asks of the plug-in's worker thread, since it must
// not do it itself: choosing a tonewheel set by MIDI (which reads a file and
// may show a message) and telling the host that the display changed (hosts
// redraw their windows in that call). The audio thread only posts here,
// which never blocks; the worker picks the work up and serves it (a set is
// loaded aside and swapped in whole). When several set requests come before
// the worker wakes, the latest wins.
class Q9TonewheelRequests {
public:
    using Serve = std::function<void(int position)>;
    using ServeDisplay = std::function<void()>;

    Q9TonewheelRequests(Serve serve, ServeDisplay serveDisplay);
    // Stops the worker; a request it has not begun is dropped.
    ~Q9TonewheelRequests();
    Q9TonewheelRequests(const Q9TonewheelRequests&) = delete;
    Q9TonewheelRequests& operator=(const Q9TonewheelRequests&) = delete;

    // Starts the worker; throws std::system_error when it cannot start.
    // Requests posted before wait for it.
    void start();
    // Any thread; position 0 or above.
    void post(int position);
    void postDisplay();
    void stop();

private:
    // The request word: the set position plus one in the low bits (0: none),
    // and a bit for the display; negative once stopped.
    static constexpr int kNone = 0;
    static constexpr int kDisplay = 1 << 30;
    static constexpr int kPositions = kDisplay - 1;
    static constexpr int kStop = -1;

    void change(int keep, int add);
    void run();

    Serve serve;
    ServeDisplay serveDisplay;
    std::atomic<int> request {kNone};
    std::thread worker;
};
