/*
 * Drives all software timers from one platform timer. The source runs while entries are live, and
 * Fire routes each message to OnTimer. OnTimer turns clock time into 50-ms ticks and runs the
 * callbacks that are due. During that walk, Release only marks entries, and Sweep frees them
 * afterwards.
 */
#include "TTimerDialog.h"

#include "UpdateBracket.h"
#include "src/base/MessageBox.h"
#include "src/base/OutOfMemory.h"

#include <algorithm>
#include <new>

namespace {

TMessage NoTimerMessage("No timer available.");
TMessage FatalErrorCaption("Fatal error");

}  // namespace

TTimerDialog::TTimerDialog(std::unique_ptr<ITimerSource> source) : source_(std::move(source)) { }

TTimerDialog::~TTimerDialog()
{
    timers_.DeleteAll();
    if (running_) {
        source_->Stop();
    }
}

void TTimerDialog::AddTimer(int periodMs, TimerCallback callback, void* value)
{
    auto* entry = new (std::nothrow) TTimerData;
    if (!entry) {
        ReportOutOfMemory();
        return;
    }
    // Rounds up in 64 bits: 120 ms gives 169 / 50 = 3 ticks, and 0 ms gives 0 ticks, which fires
    // on every message.
    entry->period = entry->countdown = static_cast<int>((std::int64_t(periodMs) + 49) / 50);
    entry->callback = callback;
    entry->value = value;
    if (live_ == 0 && !running_) {
        running_ = source_->Start(Fire, this);
        // Setting last_ here makes the first message count from the start.
        if (running_) {
            last_ = source_->Now();
        } else {
            ShowMessageWithCaption(NoTimerMessage, FatalErrorCaption, 0);
        }
    }
    timers_.PushBack(entry);
    ++live_;
}

void TTimerDialog::RemoveTimer(TimerCallback callback, void* value)
{
    for (auto* link = timers_.First(); link; link = link->Next()) {
        auto* entry = static_cast<TTimerData*>(link);
        // Skipping marked entries keeps one entry from lowering live_ twice.
        if (!entry->removed && entry->callback == callback && entry->value == value) {
            Release(entry);
            return;
        }
    }
}

void TTimerDialog::Release(TTimerData* entry)
{
    --live_;
    // While OnTimer walks, the entry must stay linked, because the walk steps through it and may
    // hold it as its end mark.
    if (busy_) {
        entry->removed = true;
    } else {
        timers_.Remove(entry);
        entry->Destroy();
    }
    if (live_ == 0 && running_) {
        source_->Stop();
        running_ = false;
    }
}

void TTimerDialog::Sweep()
{
    TLink* link = timers_.First();
    while (link) {
        auto* entry = static_cast<TTimerData*>(link);
        link = link->Next();
        if (entry->removed) {
            timers_.Remove(entry);
            entry->Destroy();
        }
    }
}

void TTimerDialog::Fire(void* self)
{
    static_cast<TTimerDialog*>(self)->OnTimer();
}

void TTimerDialog::OnTimer()
{
    std::int64_t now = source_->Now();
    std::int64_t tick = std::max<std::int64_t>(source_->Frequency() * 50 / 1000, 1);
    std::int64_t ticks = 0;
    if (now < last_) {
        // A clock that went backwards counts as no time, and counting goes
        // on from its new reading rather than waiting for the old one.
        last_ = now;
    } else {
        // last_ moves only on a whole tick, so short gaps add up: with a tick of 50 counts, gaps
        // of 30 and 30 give 0 ticks, then 1.
        ticks = (now - last_) / tick;
        if (ticks != 0) {
            last_ = now;
        }
    }
    if (busy_) {
        return;
    }
    busy_ = 1;
    BeginUpdate();
    // Entries that callbacks add lie after end, so they wait for the next message.
    TLink* end = timers_.Last();
    for (TLink* link = timers_.First(); link;) {
        auto* entry = static_cast<TTimerData*>(link);
        if (!entry->removed) {
            std::int64_t left = entry->countdown - ticks;
            entry->countdown = static_cast<int>(std::max<std::int64_t>(left, 0));
            if (left <= 0) {
                entry->countdown = entry->period;
                // A callback that already removed itself is not released again.
                if (!entry->callback(entry->value) && !entry->removed) {
                    Release(entry);
                }
            }
        }
        link = link == end ? nullptr : link->Next();
    }
    Sweep();
    EndUpdate();
    busy_ = 0;
}
