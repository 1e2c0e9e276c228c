/*
 * Creates and runs the single port. The constructor publishes it through an atomic pointer that
 * the driver's context-free callbacks read. It then scans the drivers, loads the remembered one
 * and restores that driver's settings from the registry. The callbacks either forward buffer
 * switches or post rate changes and reset requests for the GUI thread. LoadDriver overwrites the
 * stored buffer size and clock with guard values once it has read them, and only
 * SaveDriverSettings(1) writes the real values back.
 */
#include "TASIO.h"

#include "AsioDriverScan.h"
#include "src/base/MessageBox.h"
#include "src/base/OutOfMemory.h"
#include "src/base/Registry.h"

#include <algorithm>
#include <new>

namespace {

// Read by callbacks on driver threads; set in the constructor and cleared in the destructor.
std::atomic<TASIO*> instance {nullptr};
IAsioDialogs* dialogs = nullptr;

void BufferSwitch(long index, int)
{
    // index & 1 picks half 0 or 1 of the double buffer.
    if (TASIO* port = TASIO::Instance())
        port->OnBufferSwitch(int(index & 1));
}

void SampleRateDidChange(double rate)
{
    // The rate is truncated to int and only posted; PollGui applies it on the GUI thread.
    if (TASIO* port = TASIO::Instance())
        port->PostRateChange(int(rate));
}

long AsioMessage(long selector, long value, void*, double*)
{
    switch (selector) {
    case asio::kSelectorSupported:
        return value == 2 || value == 3 || value == 5 || value == 6 || value == 7 || value == 8 || value == 10;
    case asio::kEngineVersion:
        return 2;
    case asio::kResetRequest:
        // Only posted here; the stop and reload run on the GUI thread through PollGui and
        // OnResetRequest.
        if (TASIO* port = TASIO::Instance())
            port->PostResetRequest();
        return 1;
    case asio::kLatenciesChanged:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

void SetAsioDialogs(IAsioDialogs* runner)
{
    dialogs = runner;
}

IAsioDialogs* TASIO::Dialogs()
{
    return dialogs;
}

IASIO* NewASIO(IAudioEnsemble* ensemble)
{
    return new (std::nothrow) TASIO(ensemble);
}

TASIO* TASIO::Instance()
{
    return instance.load(std::memory_order_acquire);
}

TASIO::TASIO(IAudioEnsemble* ensemble) : TAudioInOut(ensemble), ensemble_(ensemble)
{
    SelectConverters();
    // The constructor sets 44100 before any driver is loaded.
    if (ensemble_)
        ensemble_->SetSampleRate(44100.0f);
    // Published before Init, so callbacks arriving while Init loads the driver already reach this
    // port.
    instance.store(this, std::memory_order_release);
    Init();
}

TASIO::~TASIO() noexcept(false)
{
    StopAndClose();
    if (!noDriverList_) {
        asio::Library().Unload();
        // Written after the unload, so the full settings replace the guards.
        SaveDriverSettings(1);
    }
    // The library has stopped calling back by now.
    instance.store(nullptr, std::memory_order_release);
}

void TASIO::SetFlag(int* flags, int channel, int on)
{
    // Channels are 1-based; channel 1 sets flags[0], and out-of-range channels are ignored.
    if (channel >= 1 && channel <= TAsioRouting::kEntries)
        flags[channel - 1] = on;
}

float TASIO::RateFactor()
{
    // Without an ensemble or a positive rate the factor is 1, avoiding a division by zero;
    // otherwise 88200 / 44100 gives 2.
    if (!ensemble_ || ensemble_->GetSampleRate() <= 0.0f)
        return 1.0f;
    return ensemble_->GetEffectiveRate() / ensemble_->GetSampleRate();
}

TStr TASIO::DriverKey(const char* suffix)
{
    // Keys carry the driver name as a prefix; an index out of range gives an empty name.
    TStr key = GetDriverName(driverIndex_);
    key += suffix;
    return key;
}

TStr TASIO::GetDriverName(int index)
{
    return index >= 0 && index < driverCount_ ? driverNames_[index] : TStr();
}

void TASIO::Init()
{
    data_.ClearFields();
    data_.Set(asio::DriverData::kSampleRate, 1);
    const TDriverScan scan = ScanDrivers();
    // A scan that answered counts as a list even with no names, leaving driverCount_ at 0.
    noDriverList_ = scan.answered ? 0 : 1;
    driverCount_ = int(scan.names.size());
    for (int i = 0; i < driverCount_; ++i)
        driverNames_[i] = scan.names[std::size_t(i)].c_str();
    callbacks_ = {BufferSwitch, SampleRateDidChange, AsioMessage, nullptr};
    channelInfos_.reset(new (std::nothrow) asio::ChannelInfo[asio::kMaxChannels]());
    if (!channelInfos_)
        ReportOutOfMemory();
    driverIndex_ = ReadRegistryInt("ASIO DriverIndex", 0);
    // A remembered index out of range falls back to the first driver.
    if (driverIndex_ < 0 || driverIndex_ >= driverCount_)
        driverIndex_ = 0;
    if (!noDriverList_)
        LoadDriver();
    UpdateBlockSize();
    for (int c = 0; c < kHostChannels; ++c)
        routing_.inputEnabled[c] = routing_.outputEnabled[c] = 0;
}

void TASIO::LoadDriver()
{
    // Without channel infos nothing loads, and loadFailed_ keeps its value.
    if (noDriverList_ || !channelInfos_)
        return;
    loadFailed_ = 0;
    loadMessagePending_ = 0;
    startMessageAllowed_ = 1;
    const bool serverWasGone = asio::Library().ServerGone();
    const int r = asio::Library().Load(GetDriverName(driverIndex_).Text(), channelInfos_.get(), &data_);
    lastResult_ = r;
    // A result below 1 is a failure, and 2 marks output as ready; lastResult_ keeps the result for
    // OpenAndStart's message.
    if (r < 1) {
        // Zero counts make GetInputChannels and GetOutputChannels report none, so the routing
        // lists come out empty.
        data_.Set(asio::DriverData::kInputs, 0);
        data_.Set(asio::DriverData::kOutputs, 0);
        loadFailed_ = 1;
        loadMessagePending_ = 1;
        return;
    }
    outputReady_ = r == 2;
    // A driver may report more than the port can serve.
    data_.Set(asio::DriverData::kInputs, std::clamp(data_.Get(asio::DriverData::kInputs), 0, asio::kMaxInputs));
    data_.Set(asio::DriverData::kOutputs, std::clamp(data_.Get(asio::DriverData::kOutputs), 0, asio::kMaxOutputs));
    data_.Set(asio::DriverData::kClockCount, std::clamp(data_.Get(asio::DriverData::kClockCount), 0, asio::kMaxClocks));
    bufferSize_ = ReadRegistryInt(DriverKey(" BufferSize"), GetPreferredBufferSize());
    // A stored size below 16, including the guard 0, falls back to the preferred size.
    if (bufferSize_ < 16)
        bufferSize_ = GetPreferredBufferSize();
    const int defaultClock = data_.Get(asio::DriverData::kDefaultClock);
    int c = ReadRegistryInt(DriverKey(" ClockIndex"), defaultClock);
    // The guard -1 falls back to the default clock, so a run that ends before the full save starts
    // next time with defaults.
    if (c == -1)
        c = defaultClock;
    {
        // Both guards in one replacement: nothing between them can crash.
        const RegistryBatch guards;
        WriteRegistryInt(DriverKey(" BufferSize"), 0);
        WriteRegistryInt(DriverKey(" ClockIndex"), -1);
    }
    // Queued rather than set; OpenAndStart applies it once buffers exist.
    pendingClock_ = c;
    const int inputs = GetInputChannels();
    const int outputs = GetOutputChannels();
    for (int h = 0; h < kHostChannels; ++h) {
        // Host h defaults to driver channel h; a stored channel outside the driver's range, or a
        // host beyond the count, becomes off (-1).
        const int in = h < inputs ? ReadRegistryInt(DriverKey(TStr::Format(" InputChannel %d", h).Text()), h) : -1;
        routing_.inputMap[h] = in >= 0 && in < inputs ? in : -1;
        routing_.inputActive[h] = routing_.inputMap[h] >= 0;
        const int out = h < outputs ? ReadRegistryInt(DriverKey(TStr::Format(" OutputChannel %d", h).Text()), h) : -1;
        routing_.outputMap[h] = out >= 0 && out < outputs ? out : -1;
        routing_.outputActive[h] = routing_.outputMap[h] >= 0;
    }
    if (serverWasGone && ensemble_)
        ensemble_->ServerReturned();
}

// The engine's frames for one device buffer; the block routine renders
// them in slices that its buffers hold.
void TASIO::UpdateBlockSize()
{
    // With a factor of 2 and 256-frame buffers, the engine renders 512 frames per switch.
    blockFrames_.store(int(RateFactor() * float(bufferSize_)), std::memory_order_relaxed);
}

void TASIO::SaveDriverSettings(int full)
{
    const RegistryBatch settings;
    WriteRegistryInt("ASIO DriverIndex", driverIndex_);
    if (full) {
        // A zero size is not written, so the guard stays.
        if (bufferSize_ > 0)
            WriteRegistryInt(DriverKey(" BufferSize"), bufferSize_);
        WriteRegistryInt(DriverKey(" ClockIndex"), clockSource_);
        if (clockSource_ >= 0 && clockSource_ < asio::kMaxClocks && data_.RateUnsupported(clockSource_) == 0)
            WriteRegistryInt("ASIO ExtClockRate", data_.Get(asio::DriverData::kSampleRate));
    }
    // Only host channels the driver can serve are saved.
    for (int h = 0; h < kHostChannels && h < GetInputChannels(); ++h)
        WriteRegistryInt(DriverKey(TStr::Format(" InputChannel %d", h).Text()), routing_.inputMap[h]);
    for (int h = 0; h < kHostChannels && h < GetOutputChannels(); ++h)
        WriteRegistryInt(DriverKey(TStr::Format(" OutputChannel %d", h).Text()), routing_.outputMap[h]);
}

void TASIO::ShowSettingsDialog(int)
{
    if (dialogs)
        dialogs->RunSettings(*this);
}

void TASIO::ShowRoutingDialog()
{
    // The routing dialog does not open while no driver is loaded.
    if (!loadFailed_ && dialogs)
        dialogs->RunRouting(*this);
}

void TASIO::OpenControlPanel()
{
    ShowMessageBox(asio::Library().ControlPanel().c_str(), CaptionMessage.Compose(), 0);
}

float TASIO::GetInputPeak(TPeak& peak)
{
    float lowest, highest;
    peak.Take(lowest, highest);
    // The peak is the larger magnitude: a lowest of -0.8 and a highest of 0.5 give 0.8.
    return std::max(-lowest, highest);
}
