#include "TAudioInOut.h"

#include "AudioPortFactory.h"
#include "src/base/Registry.h"

#include <cassert>

namespace {

IAudioInOut* currentPort = nullptr;

}  // namespace

IAudioInOut* GetCurrentAudioPort()
{
    return currentPort;
}

TAudioInOut::TAudioInOut(IAudioEnsemble* ensemble)
    : outputPointers_ {outputs_[0], outputs_[1]}, inputPointers_ {inputs_[0], inputs_[1]}, ensemble_(ensemble),
      guiThread_(std::this_thread::get_id())
{
    currentPort = this;
}

TAudioInOut::~TAudioInOut() noexcept(false)
{
    WriteRegistryInt("MaxUsage", maxUsage_);
    if (currentPort == this)
        currentPort = nullptr;
}

void TAudioInOut::Destroy()
{
    // What the port keeps as it goes (its type, its state, its driver's
    // settings, its usage) is one step's, written once.
    const RegistryBatch going;
    StoreAudioPortType(GetPortType());
    if (ensemble_)
        ensemble_->DisconnectRateFactor(this);
    SetAudioRunning(false);
    delete this;
}

void TAudioInOut::CheckGuiThread() const
{
    assert(std::this_thread::get_id() == guiThread_ && "the audio protocol runs on the GUI thread only");
}

void TAudioInOut::SetAudioRunning(bool yes)
{
    WriteRegistryString("AudioRunning", yes ? "Yes" : "No");
}

void TAudioInOut::HaltProcessing()
{
    processing_.store(0, std::memory_order_seq_cst);
    // A block that saw the flag still set is inside the plug-in; it ends
    // within one block's time.
    while (inBlock_.load(std::memory_order_seq_cst))
        std::this_thread::yield();
}

void TAudioInOut::Start()
{
    CheckGuiThread();
    loadCount_ = 0;
    SetAudioRunning(true);
    OpenAndStart();
    // The device has settled the rate by now; the song clock runs on it from
    // the first block on, not on a guess made at construction.
    RetuneClock();
    running_.store(1, std::memory_order_seq_cst);
    if (ensemble_ && ensemble_->IsSuspended()) {
        Pause();
        SetAudioRunning(false);
    }
    if (listener_)
        listener_->AudioStarted();
    if (ensemble_) {
        ensemble_->NotifySampleRate();
        if (IAudioPlugIn* plugIn = ensemble_->GetPlugIn()) {
            plugIn->SetSampleRate(ensemble_->GetSampleRate());
            plugIn->Resume();
        }
    }
    AllowProcessing();
}

void TAudioInOut::Stop()
{
    CheckGuiThread();
    // No block may be inside the plug-in while it is suspended, nor run on it
    // afterwards while the device is briefly continued below.
    HaltProcessing();
    running_.store(0, std::memory_order_seq_cst);
    if (ensemble_)
        if (IAudioPlugIn* plugIn = ensemble_->GetPlugIn())
            plugIn->Suspend();
    if (!savedMarker_) {
        savedOpenFlag_ = openFlag_;
        savedMarker_ = 1;
    }
    // A paused device is continued so that it is open when it is closed; the
    // wave port closes a paused device as it is.
    if (ensemble_ && ensemble_->IsSuspended() && GetPortType() != kWavePort) {
        SetAudioRunning(true);
        Continue();
    }
    StopAndClose();
    SetAudioRunning(false);
    openFlag_ = savedOpenFlag_;
    savedMarker_ = 0;
    if (listener_)
        listener_->AudioStopped();
}

void TAudioInOut::Suspend()
{
    CheckGuiThread();
    if (!ensemble_)
        return;
    if (!ensemble_->IsSuspended() && running_.load(std::memory_order_relaxed)) {
        Pause();
        SetAudioRunning(false);
        HaltProcessing();
        if (IAudioPlugIn* plugIn = ensemble_->GetPlugIn())
            plugIn->Suspend();
    }
    ensemble_->EnterSuspend();
}

void TAudioInOut::Resume()
{
    CheckGuiThread();
    if (!ensemble_)
        return;
    ensemble_->LeaveSuspend();
    if (ensemble_->IsSuspended() || !running_.load(std::memory_order_relaxed))
        return;
    loadCount_ = 0;
    if (savedMarker_) {
        openFlag_ = savedOpenFlag_;
        savedMarker_ = 0;
    }
    SetAudioRunning(true);
    Continue();
    if (IAudioPlugIn* plugIn = ensemble_->GetPlugIn())
        plugIn->Resume();
    AllowProcessing();
}

void TAudioInOut::Restart()
{
    Suspend();
    Resume();
    loadCount_ = 0;
}

void TAudioInOut::ResetUsage()
{
    loadCount_ = 0;
    if (savedMarker_) {
        openFlag_ = savedOpenFlag_;
        savedMarker_ = 0;
    }
}

float TAudioInOut::GetUsage()
{
    if (loadCount_ == 0 || loadFrequency_ == 0 || !ensemble_)
        return 0.0f;
    return ensemble_->GetEffectiveRate() * float(loadTime_) * 100.0f / (float(loadFrequency_) * float(loadCount_));
}

int TAudioInOut::IsOverloaded()
{
    return loadCount_ > 0 && float(maxUsage_) < GetUsage();
}
