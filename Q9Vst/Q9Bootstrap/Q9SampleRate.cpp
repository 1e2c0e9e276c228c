#include "Q9.h"

#include "Q9EngineTurn.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"
#include "src/base/MessageBox.h"

#include <cmath>

namespace {

constexpr int kPlainOk = 6;  // OK button, no icon

// The integer rate kept for comparison; 0 for a value no rate can have.
int integerRateOf(float rate)
{
    return std::isfinite(rate) && rate > 0.0f && rate < 1e9f ? int(rate) : 0;
}

}  // namespace

// The engine takes a new rate at the audio thread's next block start, or at
// once while the organ is suspended. A refused rate keeps the organ silent
// until a supported one comes: the tables of the previous rate would play
// at the wrong pitch.
void Q9::setSampleRate(float rate)
{
    if (rate == float(integerSampleRate) || !audioData)
        return;
    // Stored before the test, so that repeating a refused rate stays quiet.
    integerSampleRate = integerRateOf(rate);
    AudioEffectX::setSampleRate(rate);
    if (!Q9AudioData::supportsHostRate(rate)) {
        rateRefused.store(true, std::memory_order_release);
        TMessage refused("This Samplerate is not supported!");
        ShowMessage(refused, kPlainOk);
        return;
    }
    pendingRate.store(rate, std::memory_order_release);
    rateRefused.store(false, std::memory_order_release);
    if (const Q9EngineTurn turn(engineHolder, active, Q9EngineTurn::kSuspended); turn)
        adoptPendingRate();
}

void Q9::adoptPendingRate()
{
    const float rate = pendingRate.exchange(0.0f, std::memory_order_acquire);
    if (rate > 0.0f)
        audioData->setHostRate(rate);
}

// Settings taken while suspended (a host restoring its session before it
// starts the organ) have started their ramps with nothing sounding: the
// first block after a resume from suspension resets the tone generation,
// which ends them at once. A resume while running changes nothing.
void Q9::resume()
{
    wantEvents(1);
    if (active.load(std::memory_order_acquire) == 0)
        resetPending.store(1, std::memory_order_release);
    active.store(1, std::memory_order_release);
}

// Keys stop at once; the reset of the tone generation happens now, or at the
// next block start when a resume came first.
void Q9::suspend()
{
    active.store(0, std::memory_order_release);
    suspensions.fetch_add(1, std::memory_order_acq_rel);
    if (!audioData)
        return;
    allNotesOff();
    resetPending.store(1, std::memory_order_release);
    if (const Q9EngineTurn turn(engineHolder, active, Q9EngineTurn::kSuspended); turn)
        resetIfPending();
}

void Q9::resetIfPending()
{
    if (resetPending.exchange(0, std::memory_order_acquire) != 0)
        audioData->resetForSuspend();
}
