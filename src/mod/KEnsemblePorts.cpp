/*
 * Gives the audio port its view of the document and lets the document start, configure and replace
 * that port. PortSide answers the port's questions from the document's members and keeps one
 * RateReceiver per port that asked to follow the rate factor. SwitchAudioPort tears the old port
 * down in order before the factory builds the next one.
 */
#include "IHost.h"
#include "KEnsembleSides.h"
#include "src/audio/AudioPortFactory.h"

IAudioPlugIn* KEnsemble::PortSide::GetPlugIn()
{
    IVSTPlug* plugIn = document_.GetPlugIn();
    // The port sees plugForPorts_ only while the plug-in is loaded.
    return plugIn && plugIn->IsLoaded() ? document_.plugForPorts_.get() : nullptr;
}

int KEnsemble::PortSide::IsMidiFilePlaying()
{
    return document_.owner_ ? document_.owner_->IsMidiFilePlaying() : 0;
}

void KEnsemble::PortSide::ConnectRateFactor(IAudioInOut* port)
{
    receivers_.push_back(std::make_unique<RateReceiver>(port));
    receivers_.back()->Connect(&document_.rateFactor_, &RateReceiver::Changed, "", 0);
}

void KEnsemble::PortSide::DisconnectRateFactor(IAudioInOut* port)
{
    for (auto it = receivers_.begin(); it != receivers_.end(); ++it)
        if ((*it)->Port() == port) {
            receivers_.erase(it);
            return;
        }
}

void KEnsemble::PortSide::ServerReturned()
{
    if (document_.midi_)
        document_.midi_->Reopen();
}

void KEnsemble::StartAudio()
{
    if (port_)
        port_->Start();
}

void KEnsemble::ShowAudioSettings(bool flag)
{
    if (!port_ || !port_->HasSettingsDialog())
        return;
    port_->ShowSettingsDialog(flag);
    port_->SaveSettings(flag);
}

void KEnsemble::SwitchAudioPort(int type)
{
    if (port_) {
        port_->Suspend();
        port_->Stop();
        // The clock port is released, which waits for its readers, and port_ is cleared before the
        // old port is destroyed.
        ReleaseClockPort();
        IAudioInOut* old = port_;
        port_ = nullptr;
        old->Destroy();
    }
    port_ = CreateAudioPort(type, portSide_.get());
    UseClockPort();
    if (port_) {
        port_->Start();
        port_->Resume();
    }
}

float KEnsemble::GetEffectiveRate() const
{
    // A rate of 44100 with factor 2 gives 88200.
    return sampleRate_.GetValue() * rateFactor_.GetValue();
}

TStr KEnsemble::FormatRate(float factor) const
{
    return TStr::Format("%d", static_cast<int>(factor * sampleRate_.GetValue()));
}
