#pragma once

#include "platform/vst2/VstRecords.h"
#include "src/base/IBase.h"

// The host's time information for the plug-in, following an external MIDI
// clock. Clock and Start run on the MIDI thread, SetSampleRate on the GUI or
// the audio thread, GetTimeInfo on the thread the plug-in asks from; every
// field the reader sees is one atomic value, none is ever torn.
class IMidiClock : public virtual IBase {
public:
    virtual void SetSampleRate(float rate) = 0;
    // A song position pointer; the clock does not follow it.
    virtual void SongPosition(int samplePos, int clocks) = 0;
    // A timing clock (F8) at the audio port's sample position.
    virtual void Clock(int samplePos) = 0;
    // A start message (FA): quarter notes count from 0 again.
    virtual void Start(int samplePos) = 0;
    // The clock's one record, filled afresh; it stays valid while the clock
    // exists. The plug-in asks from one thread at a time.
    virtual VstTimeInfo* GetTimeInfo() = 0;

    static IBase* New();
    static IMidiClock* FromBase(IBase* base);
};
