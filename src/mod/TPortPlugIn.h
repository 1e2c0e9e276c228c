#pragma once

#include "IVSTPlug.h"
#include "src/audio/AudioEnsemble.h"

// The plug-in wrapper as the audio port drives it: the port sits on a lower
// floor than the wrapper and knows only the calls of its block and its
// start-up, which pass through unchanged.
class TPortPlugIn : public IAudioPlugIn {
public:
    explicit TPortPlugIn(IVSTPlug* plug) : plug_(plug) { }

    void SetEventFrame(int frame) override { plug_->SetEventFrame(frame); }
    void FlushEvents() override { plug_->FlushEvents(); }
    void Process(float** inputs, float** outputs, int frames) override { plug_->Process(inputs, outputs, frames); }
    void EndBlock() override { plug_->EndBlock(); }
    void SetSampleRate(float rate) override { plug_->SetSampleRate(rate); }
    void Suspend() override { plug_->Suspend(); }
    void Resume() override { plug_->Resume(); }

private:
    IVSTPlug* plug_;
};
