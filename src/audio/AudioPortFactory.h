#pragma once

#include "IAudioInOut.h"

// How a device port type is probed and made; the sound-card and JACK ports
// register theirs for the wave and ASIO types at start-up.
struct TAudioPortMaker {
    int (*available)() = nullptr;
    IBase* (*make)(IAudioEnsemble* ensemble) = nullptr;
};
void SetAudioPortMaker(int type, TAudioPortMaker maker);

// The port of the given type for the document, or null (type 6, or nothing
// could be made). Type 0 restores the type named by "AudioPort"; a type that
// is not available is reported once and replaced once, untested: the wave
// port by the silent one, any other by the wave port.
IAudioInOut* CreateAudioPort(int type, IAudioEnsemble* ensemble);
int IsAudioPortAvailable(int type);
// Names the type in "AudioPort"; the silent port and unknown types leave the
// stored name as it is.
void StoreAudioPortType(int type);
// The port most recently made and not yet destroyed.
IAudioInOut* GetCurrentAudioPort();
