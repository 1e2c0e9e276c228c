#pragma once

#include "src/base/IBase.h"

class IFileName;
class KEnsemble;

// The application as the document and the commands see it.
class IHost : public virtual IBase {
public:
    // Reads a session into the plug-in; false (after its message) when the
    // file is no session.
    virtual bool LoadSession(IFileName* file) = 0;
    // Writes the plug-in's state as a session; raises when it cannot.
    virtual void SaveSession(IFileName* file) = 0;
    virtual void Quit() = 0;
    virtual KEnsemble* GetEnsemble() = 0;
    virtual int IsMidiFilePlaying() = 0;
    virtual int IsMidiFileLoaded() = 0;
    // The player clears the request when a song ends without loop (audio
    // thread); the next timer tick then stops the playing.
    virtual void SetPlayRequested(int value) = 0;
    // Asked before the program ends: 1, always.
    virtual int QueryClose() = 0;
    virtual int MayQuit() = 0;
};
