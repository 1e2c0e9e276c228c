/*
 * A process-wide flag that NoteMidiOutActivity raises and TakeMidiOutActivity reads and lowers in
 * one step.
 */
#include "MidiOutActivity.h"

#include <atomic>

namespace {
std::atomic<int> activity {0};
}

void NoteMidiOutActivity()
{
    activity.store(1, std::memory_order_relaxed);
}

int TakeMidiOutActivity()
{
    return activity.exchange(0, std::memory_order_relaxed);
}
