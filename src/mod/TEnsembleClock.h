#pragma once

#include "EnsembleParts.h"
#include "src/base/EPtr.h"
#include "src/midi/IMidiClock.h"

// The time information and MIDI clock as the document owns it: the
// document's system messages feed it, the ports give it their rate and the
// plug-in's time queries read it.
class TEnsembleClock : public IEnsembleClock {
public:
    // Null after the out-of-memory report.
    static TEnsembleClock* Create();
    ~TEnsembleClock() noexcept override;

    void SongPosition(int samplePosition, int clocks) override { clock_->SongPosition(samplePosition, clocks); }
    void Clock(int samplePosition) override { clock_->Clock(samplePosition); }
    void Start(int samplePosition) override { clock_->Start(samplePosition); }
    VstTimeInfo* GetTimeInfo() override { return clock_->GetTimeInfo(); }
    void SetSampleRate(float rate) override { clock_->SetSampleRate(rate); }

private:
    TEnsembleClock() = default;

    EPtr<IMidiClock> clock_;
};
