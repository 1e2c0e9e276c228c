/*
 * Makes the silent audio port, null when there is no memory.
 */
#include "TNoAudio.h"

#include <new>

// The ensemble is handed on unchanged to the TAudioInOut base.
INoAudio* NewNoAudio(IAudioEnsemble* ensemble)
{
    return new (std::nothrow) TNoAudio(ensemble);
}
