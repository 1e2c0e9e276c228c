#pragma once

#include "src/base/IBase.h"

class IFileName;

// What the player plays into and asks: the document's MIDI dispatch, the
// audio port's tempo, and the host's play flags. The document provides it.
class IMFPlayerPeer {
public:
    // type 0 note off ... 7 system; channel the low nibble of the status.
    virtual void DispatchMidi(int type, int channel, int data1, int data2) = 0;
    virtual void SetTempo(float bpm) = 0;
    virtual int IsMidiFilePlaying() = 0;
    virtual int IsMidiFileLoaded() = 0;
    virtual void SetPlayRequested(int value) = 0;

protected:
    ~IMFPlayerPeer() = default;
};

// The demo-song player. The GUI side loads songs and asks for stop, notes
// off and locate; the audio side carries these out at the start of its next
// block (BeginBlock), so a request never meets a tick half way. While the
// host plays, the audio block compares NextEventTime with its clock every
// frame and calls Tick when it is due.
class IMFPlayer : public virtual IBase {
public:
    // GUI thread.
    // Reads and checks the whole file; on failure shows why and leaves an
    // empty song. Answers whether the song was loaded.
    virtual bool Load(IFileName* name) = 0;
    virtual void Stop() = 0;
    virtual void AllNotesOff() = 0;
    // To a song position in 96ths of a quarter note; the next event is due
    // when the port's clock, located to the same number, reaches it. The
    // host locates to 0 only.
    virtual void Locate(int position) = 0;
    virtual int GetLoop() = 0;
    // Answers 1 when the song had already looped (the count starts again).
    virtual int SetLoop(int value) = 0;
    virtual int GetIgnoreTempo() = 0;
    virtual void SetIgnoreTempo(int value) = 0;

    // Audio thread: never allocates, locks, reads files or shows messages.
    // Once at the start of every block, before its frames, whether a song
    // plays or not: takes a newly loaded song and carries out the requests.
    virtual void BeginBlock() = 0;
    // In MIDI clocks on the audio port's time line.
    virtual double NextEventTime() = 0;
    virtual void Tick() = 0;

    static IBase* New(IMFPlayerPeer* peer);
    static IMFPlayer* FromBase(IBase* base);
};
