#pragma once

#include "KEnsemble.h"

#include <memory>
#include <vector>

// The document as the plug-in wrapper sees it: its MIDI driver and clock.
class KEnsemble::PlugSide : public IVSTPlugOwner {
public:
    explicit PlugSide(KEnsemble& document) : document_(document) { }
    IMidiSend* GetMidiDriver() override { return document_.midi_.get(); }
    ITimeInfoSource* GetMidiClock() override { return document_.clock_.get(); }

private:
    KEnsemble& document_;
};

// The plug-in wrapper as the audio ports drive it.
class KEnsemble::PlugForPorts : public IAudioPlugIn {
public:
    explicit PlugForPorts(KEnsemble& document) : document_(document) { }
    void SetEventFrame(int frame) override { document_.plugIn_->SetEventFrame(frame); }
    void FlushEvents() override { document_.plugIn_->FlushEvents(); }
    void Process(float** inputs, float** outputs, int frames) override
    {
        document_.plugIn_->Process(inputs, outputs, frames);
    }
    void EndBlock() override { document_.plugIn_->EndBlock(); }
    void SetSampleRate(float rate) override { document_.plugIn_->SetSampleRate(rate); }
    void Suspend() override { document_.plugIn_->Suspend(); }
    void Resume() override { document_.plugIn_->Resume(); }

private:
    KEnsemble& document_;
};

// Calls one port's SampleRateChanged on every change of the rate factor.
class KEnsemble::RateReceiver : public TNotified {
public:
    explicit RateReceiver(IAudioInOut* port) : port_(port) { }
    int Changed()
    {
        port_->SampleRateChanged();
        return 1;
    }
    IAudioInOut* Port() const { return port_; }

private:
    IAudioInOut* port_;
};

// The document as its audio port sees it.
class KEnsemble::PortSide : public IAudioEnsemble {
public:
    explicit PortSide(KEnsemble& document) : document_(document) { }

    IAudioPlugIn* GetPlugIn() override;
    IAudioSongPlayer* GetMidiPlayer() override { return document_.player_.get(); }
    IAudioTimeInfo* GetMidiClock() override { return document_.clock_.get(); }
    int IsMidiFilePlaying() override;
    bool IsSuspended() override { return document_.IsSuspended(); }
    void EnterSuspend() override { document_.EnterSuspend(); }
    void LeaveSuspend() override { document_.LeaveSuspend(); }
    float GetSampleRate() override { return document_.sampleRate_.GetValue(); }
    void SetSampleRate(float rate) override { document_.sampleRate_.SetValue(rate, nullptr); }
    void NotifySampleRate() override { document_.sampleRate_.NotifyAll(nullptr); }
    float GetEffectiveRate() override { return document_.GetEffectiveRate(); }
    void ConnectRateFactor(IAudioInOut* port) override;
    void DisconnectRateFactor(IAudioInOut* port) override;

private:
    KEnsemble& document_;
    std::vector<std::unique_ptr<RateReceiver>> receivers_;
};
