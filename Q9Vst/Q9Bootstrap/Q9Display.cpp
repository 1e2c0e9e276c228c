/*
 * Display updates requested on the audio thread are deferred: a flag is set there, and the host's
 * editor idle call consumes it; other threads update at once.
 */
#include "Q9.h"

#include "Q9EngineTurn.h"
#include "platform/vst2/VstOpcodes.h"

void Q9::requestDisplayUpdate()
{
    if (!Q9EngineTurn::onAudioThread()) {
        updateDisplay();
        return;
    }
    displayWanted.store(true, std::memory_order_release);
    // With no editor page set, the request is also posted to tonewheelRequests.
    if (!shownPage.load(std::memory_order_acquire))
        tonewheelRequests.postDisplay();
}

void Q9::updateDisplayIfWanted()
{
    if (displayWanted.exchange(false, std::memory_order_acq_rel))
        updateDisplay();
}

VstIntPtr Q9::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == effEditIdle)
        updateDisplayIfWanted();
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}
