#pragma once

#include "IVSTPlugOwner.h"
#include "src/audio/AudioEnsemble.h"

#include <cstdint>
#include <functional>

class IFileName;
class IVSTPlug;
class KEnsemble;

// What the document needs of its MIDI driver: the manuals' channels, the
// input filter, sending, and the calls around audio suspension and exit; what
// a session keeps of it (channels, filter word, Through) and its settings
// dialog. FilterInput and the channels are read on the MIDI thread.
class IEnsembleMidi : public IMidiSend {
public:
    virtual int GetKind() = 0;
    virtual void Resume() = 0;
    virtual void Suspend() = 0;
    virtual int GetLowerChannel() = 0;
    virtual int GetPedalChannel() = 0;
    // 0 to 15; -1 turns the manual off.
    virtual void SetUpperChannel(int channel) = 0;
    virtual void SetLowerChannel(int channel) = 0;
    virtual void SetPedalChannel(int channel) = 0;
    virtual std::uint32_t GetFilterWord() = 0;
    virtual void SetFilterWord(std::uint32_t word) = 0;
    virtual int GetThrough() = 0;
    virtual void SetThrough(int on) = 0;
    // The driver has ports, so its settings dialog means something.
    virtual int IsAvailable() = 0;
    virtual void ShowSettingsDialog() = 0;
    virtual void SaveSettings() = 0;
    // 1 to accept the message, 0 to drop it.
    virtual int FilterInput(int type, int channel, int data1, int data2) = 0;
    // Closes every port and ends the driver's thread.
    virtual void CloseAll() = 0;
    // Opens the ports again when their server went away and answers again.
    virtual void Reopen() = 0;
};

// What the document needs of its MIDI clock: system real-time messages
// feed it with the audio port's sample position, on the caller's thread.
class IEnsembleClock : public ITimeInfoSource, public IAudioTimeInfo {
public:
    virtual void SongPosition(int samplePosition, int clocks) = 0;
    virtual void Clock(int samplePosition) = 0;
    virtual void Start(int samplePosition) = 0;
};

// The demo-song player as the document holds it: the audio block's side and
// the GUI's (loading, notes off, the loop and ignore-tempo flags).
class IEnsemblePlayer : public IAudioSongPlayer {
public:
    // Shows why a file is no song; answers whether the song was loaded.
    virtual bool Load(IFileName* name) = 0;
    virtual void AllNotesOff() = 0;
    virtual int GetLoop() = 0;
    // Answers 1 when the song had already looped.
    virtual int SetLoop(int value) = 0;
    virtual int GetIgnoreTempo() = 0;
    virtual void SetIgnoreTempo(int value) = 0;
};

// How the document makes its parts. The plug-in maker is given the owner
// side of the document; the others the document itself. A missing maker, or
// one answering null, leaves the part absent and the steps that need it are
// skipped.
struct KEnsembleParts {
    std::function<IVSTPlug*(IVSTPlugOwner*)> makePlugIn;
    std::function<IEnsembleMidi*(KEnsemble*)> makeMidiDriver;
    std::function<IEnsemblePlayer*(KEnsemble*)> makePlayer;
    std::function<IEnsembleClock*()> makeClock;
};
