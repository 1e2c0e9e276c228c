#pragma once

#include "ITimerSource.h"
#include "TApp.h"

#include <cstdint>
#include <memory>
#include <vector>

// A platform timer that fires only when the test says, on a clock that moves
// only when the test moves it (in milliseconds, at 1000 counts a second).
struct FakeClock {
    std::int64_t now = 0;
    bool running = false;
    bool available = true;
    int starts = 0;
    void (*fire)(void*) = nullptr;
    void* data = nullptr;

    // Moves the clock on and delivers one timer message.
    void Message(std::int64_t afterMs)
    {
        now += afterMs;
        if (running) {
            fire(data);
        }
    }
};

class FakeTimerSource : public ITimerSource {
public:
    explicit FakeTimerSource(FakeClock& clock) : clock_(clock) { }
    bool Start(void (*fire)(void*), void* data) override
    {
        ++clock_.starts;
        clock_.running = clock_.available;
        clock_.fire = fire;
        clock_.data = data;
        return clock_.available;
    }
    void Stop() override { clock_.running = false; }
    std::int64_t Now() override { return clock_.now; }
    std::int64_t Frequency() override { return 1000; }

private:
    FakeClock& clock_;
};

// An application that records its keys and runs its timers on a fake clock.
class TestApp : public TApp {
public:
    struct Key {
        int modifier, code, down;
        bool operator==(const Key&) const = default;
    };

    int IsOK() override { return 1; }
    void PostInit() override { }
    void ShowAbout() override { }
    void OnKey(int modifier, int scanCode, int down) override { keys.push_back({modifier, scanCode, down}); }
    void OnSpecialKey(int modifier, int keyCode) override { specials.push_back({modifier, keyCode, 1}); }
    void OnFocusLost() override { ++focusLost; }
    int MayQuit() override { return mayQuit; }

    FakeClock clock;
    std::vector<Key> keys;
    std::vector<Key> specials;
    int focusLost = 0;
    int mayQuit = 1;

protected:
    std::unique_ptr<ITimerSource> MakeTimerSource() override { return std::make_unique<FakeTimerSource>(clock); }
};
