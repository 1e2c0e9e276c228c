#include "Q9.h"

#include "MessageBox.h"
#include "Q9AudioData.h"

#include <cmath>

namespace {

constexpr int kPlainOk = 6;  // OK button, no icon

// The integer rate kept for comparison; 0 for a value no rate can have.
int integerRateOf(float rate)
{
    return std::isfinite(rate) && rate > 0.0f && rate < 1e9f ? int(rate) : 0;
}

}  // namespace

void Q9::setSampleRate(float rate)
{
    if (rate == float(integerSampleRate) || !audioData)
        return;
    // Stored before the test, so that repeating a refused rate stays quiet.
    integerSampleRate = integerRateOf(rate);
    AudioEffectX::setSampleRate(rate);
    if (!audioData->setHostRate(rate)) {
        TMessage refused("This Samplerate is not supported!");
        ShowMessage(refused, kPlainOk);
    }
}

void Q9::resume()
{
    wantEvents(1);
    active.store(1, std::memory_order_release);
}

void Q9::suspend()
{
    active.store(0, std::memory_order_release);
    if (!audioData)
        return;
    // The wheel list empties at the next block start, before anything sounds.
    audioData->allNotesOff();
    audioData->resetForSuspend();
}
