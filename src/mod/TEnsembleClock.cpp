/*
 * Builds the document's clock wrapper and the MIDI clock it forwards to; Create returns null, not
 * a half-built clock, when either cannot be made.
 */
#include "TEnsembleClock.h"

#include "src/base/OutOfMemory.h"

#include <new>

TEnsembleClock* TEnsembleClock::Create()
{
    auto* clock = new (std::nothrow) TEnsembleClock;
    if (!clock) {
        ReportOutOfMemory();
        return nullptr;
    }
    clock->clock_.Reset(IMidiClock::FromBase(IMidiClock::New()));
    if (!clock->clock_.Get()) {
        delete clock;
        return nullptr;
    }
    return clock;
}

TEnsembleClock::~TEnsembleClock() noexcept = default;
