#pragma once

#include "AsioRateConverter.h"
#include "IASIO.h"
#include "src/audio/TAudioInOut.h"

#include <atomic>
#include <chrono>
#include <memory>

// The audio port of type 8: the engine through a driver of the driver-access
// library (JACK here). One exists at a time; the driver's callbacks, which
// carry no context, reach it through a process-wide pointer.
class TASIO : public TAudioInOut, public virtual IASIO {
public:
    static constexpr int kHostChannels = 2;
    static constexpr int kMaxBuffers = 4;
    // How often a reload is tried again while the driver's server is gone.
    static constexpr int kReloadRetryMs = 500;

    explicit TASIO(IAudioEnsemble* ensemble);
    ~TASIO() noexcept(false) override;

    // The port of the moment, or null.
    static TASIO* Instance();
    // Takes the rate changes and reset requests posted by the driver's
    // threads, and runs a reload that is due (GUI thread).
    void PollGui();

    int GetPortType() override { return kAsioPort; }
    int GetOutputChannels() override { return data_.Get(asio::DriverData::kOutputs); }
    int GetInputChannels() override { return data_.Get(asio::DriverData::kInputs); }
    void Silence() override { skip_.store(2, std::memory_order_relaxed); }
    void EnableInputChannel(int channel) override { SetFlag(routing_.inputEnabled, channel, 1); }
    void EnableOutputChannel(int channel) override { SetFlag(routing_.outputEnabled, channel, 1); }
    void DisableInputChannel(int channel) override { SetFlag(routing_.inputEnabled, channel, 0); }
    void DisableOutputChannel(int channel) override { SetFlag(routing_.outputEnabled, channel, 0); }
    int HasSettingsDialog() override { return 1; }
    void ShowSettingsDialog(int flag) override;
    void SaveSettings(int) override { }
    int HasRoutingDialog() override { return 1; }
    void ShowRoutingDialog() override;

    int GetDriverCount() override { return driverCount_; }
    TStr GetDriverName(int index) override;
    int GetDriver() override { return driverIndex_; }
    void SetDriver(int index) override;
    int GetClockSource() override { return clockSource_; }
    void SetClockSource(int index) override;
    int GetBufferSize() override { return bufferSize_; }
    void SetBufferSize(int frames) override;
    asio::DriverData* GetDriverData() override { return &data_; }
    asio::ChannelInfo* GetChannelInfos() override { return channelInfos_.get(); }
    TAsioRouting GetRouting() override { return routing_; }
    void SetRouting(const TAsioRouting& routing) override;
    int GetPreferredBufferSize() override { return data_.Get(asio::DriverData::kPreferredSize); }
    void RegisterPrpDialog(IASIOPrp* dialog) override { settingsDialog_ = dialog; }
    void RegisterRoutDialog(IASIORoutDlg* dialog) override { routingDialog_ = dialog; }
    void OpenControlPanel() override;

    // The driver's callbacks (driver threads).
    void OnBufferSwitch(int half);
    void PostRateChange(int rate);
    void PostResetRequest();

protected:
    void OpenAndStart() override;
    void StopAndClose() override;
    void Pause() override;
    void Continue() override { OpenAndStart(); }
    void UpdateBlockSize() override;
    float GetInputPeak(TPeak& peak) override;
    float GetOutputPeak(TPeak& peak) override { return GetInputPeak(peak); }
    void SelectConverters() override;
    void ReadInputFrame(TFrameState& state) override;
    void WriteOutputFrame(TFrameState& state) override;

private:
    static void SetFlag(int* flags, int channel, int on);
    static IAsioDialogs* Dialogs();
    void Init();
    void LoadDriver();
    // The driver's result, or kNoActiveChannels when no channel is routed
    // and nothing was asked of the driver.
    static constexpr int kNoActiveChannels = -101;
    int CreateBuffers();
    void ClearOutputHalf(int half);
    void ShowPendingErrors();
    void SaveDriverSettings(int full);
    void OnResetRequest();
    void Reload();
    // When the driver did not load because its server is away, tries it
    // again until the server answers; answers whether it will.
    bool RetryWhileTheServerIsGone();
    void ApplyClockRate(int rate);
    // Buffer sizes that the engine's buffers can hold at the rate factor.
    float RateFactor();
    TStr DriverKey(const char* suffix);
    int PaddingChannel(int channels, int used0, int used1) const;

    IAudioEnsemble* ensemble_;
    asio::DriverData data_;
    asio::Callbacks callbacks_ {};
    std::atomic<const TRateConverter*> converter_ {nullptr};
    int driverCount_ = 0;
    TStr driverNames_[asio::kMaxDrivers];
    int driverIndex_ = 0;
    std::unique_ptr<asio::ChannelInfo[]> channelInfos_;
    asio::BufferInfo bufferInfos_[kMaxBuffers] = {};
    TAsioRouting routing_ {};
    int activeInputs_ = 0;
    int activeOutputs_ = 0;
    int inputBuffers_ = 0;
    int bufferCount_ = 0;
    int bufferSize_ = 0;
    int lastResult_ = 0;
    int outputReady_ = 0;
    int buffersCreated_ = 0;
    int started_ = 0;
    int loadFailed_ = 1;
    int loadMessagePending_ = 0;
    int noDriverList_ = 1;
    int noDriverMessagePending_ = 1;
    int initMessagePending_ = 0;
    int startMessageAllowed_ = 1;
    // Not 0: switches leave the block silent; counts down from 2 after a
    // start, stays negative after a stop.
    std::atomic<int> skip_ {-1};
    int clockSource_ = -1;
    int pendingClock_ = -1;
    int inputHost_[kHostChannels] = {};
    int outputHost_[kHostChannels] = {};
    int infoIndex_[kMaxBuffers] = {};
    TAsioStream streams_[kMaxBuffers];
    std::atomic<int> blockFrames_ {0};
    IASIOPrp* settingsDialog_ = nullptr;
    IASIORoutDlg* routingDialog_ = nullptr;
    // Posted by the driver's threads, taken on the GUI thread.
    std::atomic<int> pendingRate_ {0};
    std::atomic<int> pendingReset_ {0};
    bool reloadDue_ = false;
    bool restartAfterReload_ = false;
    bool retryingReload_ = false;
    std::chrono::steady_clock::time_point reloadAt_ {};
};
