/*
 * Applies host parameter changes to the edit-buffer program and the engine. When the engine turn
 * is free, the change goes through at once. Otherwise the value is kept in the edit buffer and its
 * index is marked as a bit in pendingParameters, which applyPendingParameters later drains in
 * ascending index order. The vibrato mode is derived from mix and depth and also sets them, and
 * the thread-local echoGuard stops the two paths from calling each other endlessly.
 */
#include "Q9.h"

#include "Q9EngineTurn.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "Q9ParameterUnits.h"
#include "Q9Program.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"

#include <algorithm>
#include <bit>
#include <cmath>

thread_local int Q9::echoGuard = 0;

namespace {

using q9param::kVibratoDepth;
using q9param::kVibratoMix;
constexpr int kLastChorusMode = 5;
constexpr int kControlChange = 0xB0;
constexpr double kModeStep = 0.2;

constexpr std::uint64_t bitOf(int index)
{
    return std::uint64_t {1} << index;
}

static_assert(Q9::kVibratoModeParameter < 64, "the pending mask has one bit per index");

}  // namespace

void Q9::setParameter(VstInt32 index, float value)
{
    if (!audioData || std::isnan(value))
        return;
    // NaN was dropped above because std::clamp would pass it through unchanged.
    value = std::clamp(value, 0.0f, 1.0f);
    if (const Q9EngineTurn turn(engineHolder, active, Q9EngineTurn::kSuspended); turn) {
        applyParameter(index, value);
        return;
    }
    if (index == kVibratoModeParameter) {
        // Its effect is a change of mix and depth, which wait in their turn.
        setVibratoMode(value);
        return;
    }
    if (index < 0 || index >= kParameterCount || !programs)
        return;
    programs[Q9Program::kEditBuffer].setValue(index, value);
    // Several changes to one index before the drain set the same bit, so only the latest
    // edit-buffer value is applied.
    pendingParameters.fetch_or(bitOf(index), std::memory_order_release);
}

void Q9::applyPendingParameters()
{
    std::uint64_t pending = pendingParameters.exchange(0, std::memory_order_acquire);
    while (pending != 0) {
        const int index = std::countr_zero(pending);
        // Clears the lowest set bit: for 0b1010 the loop applies index 1, then index 3.
        pending &= pending - 1;
        applyParameter(index, programs[Q9Program::kEditBuffer].value(index));
    }
}

void Q9::applyParameter(int index, float value)
{
    if (index >= 0 && index < kParameterCount && programs)
        programs[Q9Program::kEditBuffer].setValue(index, value);
    if (index == kVibratoModeParameter) {
        setVibratoMode(value);
        return;
    }
    applyParameterToEngine(*audioData, index, value);
    if (index == kVibratoMix || index == kVibratoDepth)
        syncVibratoMode();
    // The wheel list is rebuilt on the audio thread only, once for all the
    // changes of a frame: after its events, or at the next block start.
}

// Six modes: even ones vibrato, odd ones chorus, in three depth steps.
void Q9::setVibratoMode(float value)
{
    vibratoModeValue.store(value, std::memory_order_relaxed);
    if (echoGuard != 0)
        return;
    echoGuard = 1;
    // For example, 0.5 gives int(2.5) = 2, which is vibrato at depth step 2. The value 1.0 gives
    // 5, and the min keeps the mode at 5 or below.
    const int mode = std::min(int(value * float(kLastChorusMode)), kLastChorusMode);
    const bool chorus = mode % 2 == 1;
    setParameter(kVibratoMix, chorus ? 0.5f : 1.0f);
    queueMidiOut(kControlChange, q9OutController(kVibratoMix), chorus ? 63 : 127);
    const float depth = q9ParameterValue(kVibratoDepth, float(mode / 2 + 1));
    setParameter(kVibratoDepth, depth);
    queueMidiOut(kControlChange, q9OutController(kVibratoDepth), int(depth * 127.0f));
    echoGuard = 0;
}

void Q9::syncVibratoMode()
{
    if (echoGuard != 0)
        return;
    const int depthStep = int(0.5f + audioData->scanner.depth);
    // For example, depth 2.4 rounds to step 2, which is mode 2. A wet gain below 0.75 makes it
    // mode 3, stored as 3 × 0.2.
    int mode = std::clamp(2 * depthStep - 2, 0, 4);
    if (audioData->scanner.wetGain < 0.75f)
        mode += 1;
    echoGuard = 1;
    setParameter(kVibratoModeParameter, float(mode * kModeStep));
    echoGuard = 0;
}
