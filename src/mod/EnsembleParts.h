#pragma once

#include "AudioEnsemble.h"
#include "IVSTPlugOwner.h"

#include <functional>

class IVSTPlug;
class KEnsemble;

// What the document needs of its MIDI driver: the manuals' channels, the
// input filter, sending, and the calls around audio suspension and exit.
// FilterInput and the channels are read on the MIDI thread.
class IEnsembleMidi : public IMidiSend {
public:
    virtual int GetKind() = 0;
    virtual void Resume() = 0;
    virtual void Suspend() = 0;
    virtual int GetLowerChannel() = 0;
    virtual int GetPedalChannel() = 0;
    // 1 to accept the message, 0 to drop it.
    virtual int FilterInput(int type, int channel, int data1, int data2) = 0;
    // Closes every port and ends the driver's thread.
    virtual void CloseAll() = 0;
};

// What the document needs of its MIDI clock: system real-time messages
// feed it with the audio port's sample position, on the caller's thread.
class IEnsembleClock : public ITimeInfoSource, public IAudioTimeInfo {
public:
    virtual void SongPosition(int samplePosition, int clocks) = 0;
    virtual void Clock(int samplePosition) = 0;
    virtual void Start(int samplePosition) = 0;
};

// How the document makes its parts. The plug-in maker is given the owner
// side of the document; the others the document itself. A missing maker, or
// one answering null, leaves the part absent and the steps that need it are
// skipped.
struct KEnsembleParts {
    std::function<IVSTPlug*(IVSTPlugOwner*)> makePlugIn;
    std::function<IEnsembleMidi*(KEnsemble*)> makeMidiDriver;
    std::function<IAudioSongPlayer*(KEnsemble*)> makePlayer;
    std::function<IEnsembleClock*()> makeClock;
};
