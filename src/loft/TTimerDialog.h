#pragma once

#include "IApp.h"
#include "ITimerSource.h"
#include "src/base/TList.h"

#include <cstdint>
#include <memory>

// One registration of a software timer (or of an idle callback).
class TTimerData : public TLink {
public:
    int period = 0;  // in 50-ms ticks
    int countdown = 0;  // ticks left
    TimerCallback callback = nullptr;
    void* value = nullptr;
    // Taken out while the list was being walked; deleted after the walk.
    bool removed = false;
};

// All software timers on one 50-ms platform timer. Each message counts every
// entry down by the 50-ms ticks that really passed since the last counted
// tick and runs the callbacks whose countdown ran out, at most once per
// message; a callback answering 0 ends its entry. The platform timer runs
// exactly while entries are listed.
//
// A message that arrives while a callback still runs further up the stack
// (in a modal loop the callback opened) only moves the clock on. Entries
// that a callback adds or removes during the walk are never touched after
// they are freed: removed ones are only marked and swept after the walk,
// added ones wait for the next message.
class TTimerDialog {
public:
    explicit TTimerDialog(std::unique_ptr<ITimerSource> source);
    ~TTimerDialog();
    TTimerDialog(const TTimerDialog&) = delete;
    TTimerDialog& operator=(const TTimerDialog&) = delete;

    // (periodMs + 49) / 50 ticks; 0 ticks or fewer runs on every message.
    void AddTimer(int periodMs, TimerCallback callback, void* value);
    // The first entry with both the same callback and value.
    void RemoveTimer(TimerCallback callback, void* value);
    void OnTimer();

    int Count() const { return live_; }
    bool IsRunning() const { return running_; }

private:
    static void Fire(void* self);
    void Release(TTimerData* entry);
    void Sweep();

    std::unique_ptr<ITimerSource> source_;
    TList timers_;
    int live_ = 0;
    bool running_ = false;
    int busy_ = 0;
    std::int64_t last_ = 0;
};
