/*
 * Implements the sound-card port over a wave backend. At construction it lists the backend's input
 * and output devices behind a leading none entry, adds the ring devices when they load, picks
 * converters for the engine's rate and restores the saved ports and delays. Delays are held as 5
 * ms blocks. Port and delay changes reopen the devices through Suspend and Resume, except
 * play-ahead, which adjusts the skip counter while the port runs. Devices report finished buffers
 * through DoneSink, which posts them to the port's thread tagged with the priming generation, and
 * Run counts only those of the current generation.
 */
#include "TMultiMedia.h"

#include "DirectSound.h"
#include "SoundcardDialog.h"
#include "src/audio/AudioPortFactory.h"
#include "src/base/Factory.h"
#include "src/base/Registry.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kNone = "None";
constexpr const char* kWavePrefix = "MME: ";
constexpr const char* kRingPrefix = "DirectSound: ";

// A stored delay as blocks, within what the rings hold and never below the
// one block an open input needs to begin with.
int Blocks(int milliseconds)
{
    // For example, 83 ms gives 16 blocks, 3 ms is raised to 10 and gives 2, and 1000 ms is cut to
    // 400 and gives 80.
    return std::clamp(milliseconds, TMultiMedia::kFewestMilliseconds, TMultiMedia::kMostMilliseconds) /
        TMultiMedia::kBlockMilliseconds;
}

}  // namespace

TMultiMedia::TMultiMedia(IAudioEnsemble* ensemble, wave::IBackend& backend) : TAudioInOut(ensemble), backend_(backend)
{
    // The devices are listed first because ReadSettings indexes the lists and falls back to their
    // first entries.
    ListDevices();
    SelectConverters();
    ReadSettings();
}

TMultiMedia::~TMultiMedia() noexcept
{
    // Saves the input side, then the output side.
    SaveSettings(0);
    SaveSettings(1);
    StopTimer();
    // The port's thread is stopped only if it is running, with a bounded wait.
    if (TThread::IsRunning())
        StopAndWait(2000);
}

void TMultiMedia::ListDevices()
{
    // Entry 0 of each list is none, with id -1, so index 0 means no device and any index above 0
    // means a device; each list holds at most kMostEntries entries, none included.
    inputs_.push_back({kNone, -1});
    const std::vector<std::string> ins = backend_.InputDevices();
    for (std::size_t i = 0; i < ins.size() && inputs_.size() < kMostEntries; ++i)
        inputs_.push_back({kWavePrefix + ins[i], int(i)});
    outputs_.push_back({kNone, -1});
    const std::vector<std::string> outs = backend_.OutputDevices();
    for (std::size_t i = 0; i < outs.size() && outputs_.size() < kMostEntries; ++i)
        outputs_.push_back({kWavePrefix + outs[i], int(i)});
    // Index of the last wave output; entries above it are ring outputs, which RingOutput tests.
    // With no wave outputs it is 0.
    lastWaveEntry_ = int(outputs_.size()) - 1;
    // If loading fails, the output list ends with the wave outputs.
    if (!LoadDirectSound(backend_))
        return;
    const int count = backend_.RingDeviceCount();
    for (int i = 0; i < count && outputs_.size() < kMostEntries; ++i) {
        const std::string name = backend_.RingDeviceName(i);
        // Ring devices without a name are skipped, so an entry's id is the device's ring index,
        // and the ids may have gaps.
        if (!name.empty())
            outputs_.push_back({kRingPrefix + name, i});
    }
}

int TMultiMedia::IndexOf(const std::vector<Entry>& list, const TStr& stored, int fallback) const
{
    const std::string name = stored.Text();
    // A stored bare name also matches its wave entry, because the name with the wave prefix is
    // tried too; the first match wins.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name || list[i].name == kWavePrefix + name)
            return int(i);
    return fallback;
}

void TMultiMedia::ReadSettings()
{
    const TStr in = ReadRegistryString("MmeInPort", inputs_[0].name.c_str());
    // An absent value falls back to 400 ms, which is 80 blocks.
    recordAhead_ = Blocks(ReadRegistryInt("MmeInDelay", 400));
    // By default the input is none and the output is the first device, when there is one.
    const TStr out = ReadRegistryString("MmeOutPort", outputs_[outputs_.size() > 1 ? 1 : 0].name.c_str());
    playAhead_.store(Blocks(ReadRegistryInt("MmeOutDelay", 400)), std::memory_order_relaxed);
    // A stored name that is no longer listed falls back to the first device, or to none when there
    // is no device.
    inPort_ = IndexOf(inputs_, in, inputs_.size() > 1 ? 1 : 0);
    outPort_ = IndexOf(outputs_, out, outputs_.size() > 1 ? 1 : 0);
    previousIn_ = previousOut_ = 0;
}

void TMultiMedia::SaveSettings(int output)
{
    if (output == 0) {
        // Stores the entry's full name, prefix included, and the delay in milliseconds.
        WriteRegistryString("MmeInPort", inputs_[std::size_t(inPort_)].name.c_str());
        WriteRegistryInt("MmeInDelay", GetRecordAhead());
    } else {
        WriteRegistryString("MmeOutPort", outputs_[std::size_t(outPort_)].name.c_str());
        WriteRegistryInt("MmeOutDelay", GetPlayAhead());
    }
}

void TMultiMedia::ShowSettingsDialog(int)
{
    RunSoundcardDialog(this);
}

void TMultiMedia::SetInputAlwaysOn(int on)
{
    inputAlwaysOn_ = on;
    // The port is cycled only when an input device is selected, so that the new setting takes
    // effect.
    if (inPort_ > 0) {
        Suspend();
        Resume();
    }
}

void TMultiMedia::SetRecordAhead(int milliseconds)
{
    const int blocks = Blocks(milliseconds);
    // An unchanged block count, such as 82 ms against a stored 80 ms (both 16 blocks), causes no
    // reopen.
    if (blocks == recordAhead_)
        return;
    // The count is changed only while the port is suspended.
    Suspend();
    recordAhead_ = blocks;
    Resume();
}

void TMultiMedia::SetPlayAhead(int milliseconds)
{
    // For example, going from 80 to 40 blocks adds 40 to skip_, and going from 40 to 80 subtracts
    // 40.
    const int blocks = Blocks(milliseconds);
    // A longer queue is filled with silent blocks at once, a shorter one by
    // skipping ticks: the change takes effect while the port runs.
    skip_.fetch_add(playAhead_.load(std::memory_order_relaxed) - blocks, std::memory_order_acq_rel);
    playAhead_.store(blocks, std::memory_order_release);
}

namespace {

int Average(std::atomic<long>& sum, std::atomic<int>& count)
{
    // Both values are reset, so each call averages only the samples since the previous call; with
    // no samples it gives 0.
    const long total = sum.exchange(0);
    const int n = count.exchange(0);
    // The sum counts blocks, and multiplying by kBlockMilliseconds turns it into ms: a sum of 30
    // over 3 samples gives 50 ms.
    return n == 0 ? 0 : int(total * TMultiMedia::kBlockMilliseconds / n);
}

}  // namespace

int TMultiMedia::GetInputDelay()
{
    return Average(inputLagSum_, inputLagCount_);
}

int TMultiMedia::GetOutputDelay()
{
    return Average(outputQueueSum_, outputQueueCount_);
}

TStr TMultiMedia::GetInPortName(int index)
{
    // An index out of range gives an empty name.
    return index >= 0 && index < int(inputs_.size()) ? TStr(inputs_[std::size_t(index)].name.c_str()) : TStr("");
}

TStr TMultiMedia::GetOutPortName(int index)
{
    return index >= 0 && index < int(outputs_.size()) ? TStr(outputs_[std::size_t(index)].name.c_str()) : TStr("");
}

int TMultiMedia::SetPort(int& current, int index)
{
    if (index != current) {
        Suspend();
        // The pair before the change is kept so that a failed reopen can go back to it.
        previousIn_ = inPort_;
        previousOut_ = outPort_;
        current = index;
        // Reopens the devices; a failure brings back the previous pair.
        Resume();
        Suspend();
        Resume();
    }
    // Returns 1 when the requested index is current afterwards, including when it already was, and
    // 0 when the reopen fell back.
    return current == index;
}

int TMultiMedia::SetInPort(int index)
{
    // An index out of range changes nothing and reports failure.
    return index >= 0 && index < int(inputs_.size()) ? SetPort(inPort_, index) : 0;
}

int TMultiMedia::SetOutPort(int index)
{
    return index >= 0 && index < int(outputs_.size()) ? SetPort(outPort_, index) : 0;
}

void TMultiMedia::UpdateBlockSize()
{
    IAudioEnsemble* ensemble = GetEnsemble();
    // The factor is the engine's effective rate divided by its sample rate, or 1 without an
    // ensemble or with a rate of 0 or less; at factor 2 the engine blocks are 432 and 448 frames.
    factor_ =
        ensemble && ensemble->GetSampleRate() > 0.0f ? ensemble->GetEffectiveRate() / ensemble->GetSampleRate() : 1.0f;
    engineShort_ = int(factor_ * float(kShortFrames));
    engineLong_ = int(factor_ * float(kLongFrames));
}

void TMultiMedia::SelectConverters()
{
    UpdateBlockSize();
    converters_.Select(factor_);
}

float TMultiMedia::GetInputPeak(TPeak& peak)
{
    float lowest = 0.0f;
    float highest = 0.0f;
    peak.Take(lowest, highest);
    // Takes the larger magnitude of the two extremes.
    return std::max(-lowest, highest) * (1.0f / 0.98f);
}

float TMultiMedia::GetOutputPeak(TPeak& peak)
{
    float lowest = 0.0f;
    float highest = 0.0f;
    peak.Take(lowest, highest);
    // Divides by the largest 16-bit sample value, so a full-scale peak gives 1.
    return std::max(-lowest, highest) / 32767.0f;
}

void TMultiMedia::ReadInputFrame(TFrameState& state)
{
    converters_.Read(state);
}

void TMultiMedia::WriteOutputFrame(TFrameState& state)
{
    // Nothing is written when no output converter is selected.
    if (converters_.output)
        converters_.Write(state);
}

void TMultiMedia::DoneSink::HeaderDone()
{
    // Counted on the port's own thread; should that thread be gone or its
    // queue full, counted here, so that no buffer is ever lost to the queue.
    if (!port_.TThread::IsRunning() || !port_.PostMessage(message_, port_.generation_.load(std::memory_order_acquire)))
        (message_ == kOutputDone ? port_.outputDone_ : port_.inputDone_).fetch_add(1, std::memory_order_acq_rel);
}

int TMultiMedia::Run()
{
    // Marks the thread as taking messages until the loop ends.
    threadReady_.store(1, std::memory_order_release);
    TThreadMessage message;
    while (WaitMessage(message, -1)) {
        // Buffers handed back before the last priming belong to the old count.
        const bool current = message.first == generation_.load(std::memory_order_acquire);
        // Done messages are counted only when tagged with the current generation; a close message
        // ends the loop only while closing_ is set, and is otherwise ignored.
        if (message.message == kOutputDone && current)
            outputDone_.fetch_add(1, std::memory_order_acq_rel);
        else if (message.message == kInputDone && current)
            inputDone_.fetch_add(1, std::memory_order_acq_rel);
        else if (message.message == kCloseMessage && closing_.load(std::memory_order_acquire))
            break;
    }
    threadReady_.store(0, std::memory_order_release);
    return 0;
}

IMultiMedia* NewMultiMedia(IAudioEnsemble* ensemble, wave::IBackend& backend)
{
    // Creates the port through the object factory and returns its IMultiMedia interface.
    return FromBaseCast<IMultiMedia>(NewObject<TMultiMedia>(ensemble, backend));
}

void RegisterWavePort()
{
    // Registers an availability test and a maker, both using the ALSA backend.
    SetAudioPortMaker(kWavePort,
        {[] { return IsMmeAvailable(wave::Alsa()); },
            [](IAudioEnsemble* ensemble) -> IBase* { return NewMultiMedia(ensemble, wave::Alsa()); }});
}
