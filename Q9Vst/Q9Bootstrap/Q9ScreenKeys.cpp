/*
 * Sends notes from the on-screen keyboard to the engine: when the engine turn can be taken, queued
 * notes are played first and then this one. Otherwise the note waits in screenKeys until
 * playQueuedKeys drains it in arrival order.
 */
#include "Q9.h"

#include "Q9EngineTurn.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"

bool Q9::playScreenKey(int note, int velocity, int manual)
{
    if (const Q9EngineTurn turn(engineHolder, active, Q9EngineTurn::kSuspended); turn) {
        // Notes queued before the suspend come first, so that a release
        // never overtakes its press.
        playQueuedKeys();
        noteEvent(note, velocity, manual);
        keyDisplay.send();
        return true;
    }
    const Q9KeyQueue::Note queued {
        static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(velocity), static_cast<std::uint8_t>(manual)};
    // The second argument is 1 for a press (velocity above 0) and 0 for a release.
    return screenKeys.push(queued, velocity > 0 ? 1 : 0);
}

void Q9::playQueuedKeys()
{
    Q9KeyQueue::Note queued {};
    while (screenKeys.pop(queued))
        noteEvent(queued.note, queued.velocity, queued.manual);
}

void Q9::allNotesOff()
{
    if (!audioData)
        return;
    audioData->allNotesOff();
    keyDisplay.releaseAll();
}
