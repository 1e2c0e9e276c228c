#pragma once

#include "src/audio/IAudioInOut.h"
#include "src/base/TStr.h"

// The sound-card port's own settings, as its dialog edits them while the
// port runs. Delays are in milliseconds and move in 5 ms blocks.
class IMultiMedia : public virtual IAudioInOut {
public:
    virtual void SetInputAlwaysOn(int on) = 0;
    virtual void SetRecordAhead(int milliseconds) = 0;
    virtual int GetRecordAhead() = 0;
    // Average input lag since the last call (ms); the average restarts.
    virtual int GetInputDelay() = 0;
    virtual void SetPlayAhead(int milliseconds) = 0;
    virtual int GetPlayAhead() = 0;
    // Average output queue since the last call (ms); the average restarts.
    virtual int GetOutputDelay() = 0;
    virtual int GetInPortCount() = 0;
    virtual int GetInPort() = 0;
    virtual TStr GetInPortName(int index) = 0;
    // Answers 1 when index is the input afterwards, 0 when the port fell
    // back because the device could not be opened.
    virtual int SetInPort(int index) = 0;
    virtual int GetOutPortCount() = 0;
    virtual int GetOutPort() = 0;
    virtual TStr GetOutPortName(int index) = 0;
    virtual int SetOutPort(int index) = 0;
};
