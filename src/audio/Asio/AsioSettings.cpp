#include "TASIO.h"

#include "src/base/MessageBox.h"
#include "src/base/Registry.h"

namespace {

TMessage ClockUnsupportedMessage("Clockrate not supported");
TMessage ClockFailedMessage("Couldn't set clockrate");

// The rates an external clock may be given; anything else is a typing slip.
constexpr int kLowestClockRate = 8000;
constexpr int kHighestClockRate = 192000;

bool extClockRateRead = false;
TGuiPosterSlot poster;

}  // namespace

void SetAsioGuiPoster(TGuiPoster given)
{
    poster.Set(given);
}

void AsioGuiPoll()
{
    if (TASIO* port = TASIO::Instance())
        port->PollGui();
}

void TASIO::SetDriver(int index)
{
    // The current driver loads again only when its server went away.
    const bool again = index == driverIndex_ && asio::Library().ServerGone();
    if (noDriverList_ || (index == driverIndex_ && !again) || index < 0 || index >= driverCount_)
        return;
    reloadDue_ = retryingReload_ = false;
    Suspend();
    initMessagePending_ = 0;
    StopAndClose();
    asio::Library().Unload();
    loadFailed_ = 1;
    // The new driver's clock must be set at its first start even when its
    // index equals the old driver's, or its rate never reaches the document.
    clockSource_ = -1;
    driverIndex_ = index;
    LoadDriver();
    const int largest = data_.Get(asio::DriverData::kMaximumSize);
    if (bufferSize_ > largest)
        bufferSize_ = largest;
    Resume();
    const bool playing = ensemble_ && !ensemble_->IsSuspended();
    if (playing)
        OpenAndStart();
    // Chosen while its server is still away, the driver is tried again
    // until the server answers, as after a reset.
    if (RetryWhileTheServerIsGone())
        restartAfterReload_ = playing;
}

void TASIO::SetBufferSize(int frames)
{
    if (frames == bufferSize_ || loadFailed_)
        return;
    initMessagePending_ = 0;
    StopAndClose();
    const int largest = data_.Get(asio::DriverData::kMaximumSize);
    bufferSize_ = frames < largest ? frames : largest;
    if (ensemble_ && !ensemble_->IsSuspended())
        OpenAndStart();
}

void TASIO::SetRouting(const TAsioRouting& routing)
{
    if (loadFailed_)
        return;
    initMessagePending_ = 0;
    StopAndClose();
    routing_ = routing;
    if (ensemble_ && !ensemble_->IsSuspended())
        OpenAndStart();
}

void TASIO::SetClockSource(int index)
{
    if (index == clockSource_ || loadFailed_)
        return;
    const int defaultClock = data_.Get(asio::DriverData::kDefaultClock);
    auto fallBack = [&] {
        asio::Library().SetClockSource(&data_, defaultClock);
        clockSource_ = defaultClock;
    };
    clockSource_ = index;
    if (asio::Library().SetClockSource(&data_, index) == asio::kNoClock)
        data_.Set(asio::DriverData::kSampleRate, 0);
    if (data_.Get(asio::DriverData::kSampleRate) == 0) {
        if (!extClockRateRead) {
            data_.Set(asio::DriverData::kSampleRate, ReadRegistryInt("ASIO ExtClockRate", 0));
            WriteRegistryInt("ASIO ExtClockRate", 0);
            if (data_.Get(asio::DriverData::kSampleRate) == 0)
                fallBack();
        }
        if (data_.Get(asio::DriverData::kSampleRate) == 0) {
            if (clockSource_ >= 0 && clockSource_ < asio::kMaxClocks && data_.RateUnsupported(clockSource_)) {
                fallBack();
                ShowMessage(ClockUnsupportedMessage, 0);
            } else if (clockSource_ != 0) {
                IAsioDialogs* dialogs = Dialogs();
                const float typed = dialogs ? dialogs->RunClockRate(*this) : 0.0f;
                const int rate = int(typed);
                if (rate >= kLowestClockRate && rate <= kHighestClockRate)
                    data_.Set(asio::DriverData::kSampleRate, rate);
                else
                    fallBack();
            }
        }
    }
    const int rate = data_.Get(asio::DriverData::kSampleRate);
    if (rate > 100)
        ApplyClockRate(rate);
    if (clockSource_ != index)
        ShowMessage(ClockFailedMessage, 0);
    extClockRateRead = true;
}

void TASIO::ApplyClockRate(int rate)
{
    if (ensemble_)
        ensemble_->SetSampleRate(float(rate));
    SampleRateChanged();
}

void TASIO::PostRateChange(int rate)
{
    pendingRate_.store(rate, std::memory_order_release);
    poster.Post(0);
}

void TASIO::PostResetRequest()
{
    pendingReset_.store(1, std::memory_order_release);
    poster.Post(0);
}

void TASIO::PollGui()
{
    if (const int rate = pendingRate_.exchange(0, std::memory_order_acq_rel)) {
        data_.Set(asio::DriverData::kSampleRate, rate);
        ApplyClockRate(rate);
    }
    if (pendingReset_.exchange(0, std::memory_order_acq_rel))
        OnResetRequest();
    if (reloadDue_ && std::chrono::steady_clock::now() >= reloadAt_)
        Reload();
}

void TASIO::OnResetRequest()
{
    // Only a running driver is started again by the reload.
    if (!reloadDue_)
        restartAfterReload_ = started_ != 0;
    skip_.store(-1, std::memory_order_release);
    asio::Library().Stop();
    reloadDue_ = true;
    reloadAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    poster.Post(100);
}

bool TASIO::RetryWhileTheServerIsGone()
{
    if (!loadFailed_ || !asio::Library().ServerGone())
        return false;
    retryingReload_ = reloadDue_ = true;
    reloadAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReloadRetryMs);
    poster.Post(kReloadRetryMs);
    return true;
}

void TASIO::Reload()
{
    reloadDue_ = false;
    StopAndClose();
    if (!noDriverList_) {
        asio::Library().Unload();
        // The settings and the guard that follows them, in one replacement.
        const RegistryBatch settings;
        SaveDriverSettings(1);
        WriteRegistryInt(DriverKey(" BufferSize"), 0);
    }
    clockSource_ = -1;
    const bool retry = retryingReload_;
    retryingReload_ = false;
    LoadDriver();
    // A server that went away is tried again until it answers; its absence
    // is told once, at the first reload.
    if (RetryWhileTheServerIsGone() && retry)
        loadMessagePending_ = 0;
    if (restartAfterReload_)
        OpenAndStart();
    if (settingsDialog_)
        settingsDialog_->Refresh(1);
    if (routingDialog_)
        routingDialog_->Refresh();
}
