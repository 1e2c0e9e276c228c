/*
 * Adapts the document to two callers. PlugSide hands the plug-in wrapper the document's MIDI
 * driver and clock, and PortSide hands the audio port the plug-in, player, clock, suspend calls
 * and sample rate. Each holds only a reference to the document, so it must not outlive it.
 * RateReceiver ties one port to the rate factor: PortSide makes one per ConnectRateFactor call and
 * erases it on DisconnectRateFactor.
 */
#pragma once

#include "KEnsemble.h"
#include "TPortPlugIn.h"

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

// Calls one port's SampleRateChanged on every change of the rate factor.
class KEnsemble::RateReceiver : public TNotified {
public:
    explicit RateReceiver(IAudioInOut* port) : port_(port) { }
    int Changed()
    {
        // Forwards the change to the port; 1 is returned whatever the port does.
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
    void ServerReturned() override;

private:
    KEnsemble& document_;
    // One entry per ConnectRateFactor call: a port connected twice has two entries, and each
    // DisconnectRateFactor removes only the first match.
    std::vector<std::unique_ptr<RateReceiver>> receivers_;
};
