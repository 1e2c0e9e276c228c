#pragma once

#include "IMultiMedia.h"
#include "SampleConverters.h"
#include "platform/alsa/WaveBackend.h"
#include "src/audio/GuiPoster.h"
#include "src/audio/TAudioInOut.h"
#include "src/base/TMessage.h"
#include "src/base/TThread.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The sound-card port: 16-bit stereo at 44100 Hz through the backend's wave
// devices, with its output ring offered as further outputs. A timer tick
// renders one block of 216 or 224 device frames, so that the queue handed
// to the device stays at the play-ahead; the port's own thread counts the
// buffers the devices hand back.
class TMultiMedia : public TThread, public TAudioInOut, public virtual IMultiMedia {
public:
    static constexpr int kShortFrames = 216;
    static constexpr int kLongFrames = 224;
    static constexpr int kCapacityFrames = 896;
    static constexpr int kRingLength = 300;
    static constexpr int kBlockMilliseconds = 5;
    static constexpr int kQueueWindow = 20;
    static constexpr int kMostEntries = 64;
    static constexpr int kClearSamples = 448;
    // Delays are kept within what the rings can hold.
    static constexpr int kFewestMilliseconds = 10;
    static constexpr int kMostMilliseconds = 400;
    // How often a device that went away is tried again.
    static constexpr int kRetryMilliseconds = 1000;

    TMultiMedia(IAudioEnsemble* ensemble, wave::IBackend& backend);
    // Both bases end here; the thread's may not throw.
    ~TMultiMedia() noexcept override;

    // The port's Start and IsRunning, not its thread's.
    using TAudioInOut::IsRunning;
    using TAudioInOut::Start;

    int GetPortType() override { return kWavePort; }
    int GetOutputChannels() override { return outPort_ > 0 ? 2 : 0; }
    int GetInputChannels() override { return inPort_ > 0 ? 2 : 0; }
    void Silence() override;
    void EnableInputChannel(int) override { }
    void EnableOutputChannel(int) override { }
    void DisableInputChannel(int) override { }
    void DisableOutputChannel(int) override { }
    int HasSettingsDialog() override { return 1; }
    void ShowSettingsDialog(int flag) override;
    void SaveSettings(int output) override;
    int HasRoutingDialog() override { return 0; }
    void ShowRoutingDialog() override { }

    void SetInputAlwaysOn(int on) override;
    void SetRecordAhead(int milliseconds) override;
    int GetRecordAhead() override { return recordAhead_ * kBlockMilliseconds; }
    int GetInputDelay() override;
    void SetPlayAhead(int milliseconds) override;
    int GetPlayAhead() override { return playAhead_.load(std::memory_order_relaxed) * kBlockMilliseconds; }
    int GetOutputDelay() override;
    int GetInPortCount() override { return int(inputs_.size()); }
    int GetInPort() override { return inPort_; }
    TStr GetInPortName(int index) override;
    int SetInPort(int index) override;
    int GetOutPortCount() override { return int(outputs_.size()); }
    int GetOutPort() override { return outPort_; }
    TStr GetOutPortName(int index) override;
    int SetOutPort(int index) override;

    // What the devices have handed back so far (the port thread counts).
    int OutputBuffersDone() const { return outputDone_.load(std::memory_order_acquire); }
    int InputBuffersDone() const { return inputDone_.load(std::memory_order_acquire); }
    int BlocksWritten() const { return blocksWritten_.load(std::memory_order_acquire); }
    int SkipCounter() const { return skip_.load(std::memory_order_acquire); }
    // Whether a device went away and is being tried again.
    bool Away() const { return away_; }

    // On the GUI thread, after a device went away: the port goes down once,
    // says so, and tries the devices again until they open.
    void PollGui();

protected:
    void OpenAndStart() override;
    void StopAndClose() override;
    void Pause() override;
    void Continue() override;
    void UpdateBlockSize() override;
    float GetInputPeak(TPeak& peak) override;
    float GetOutputPeak(TPeak& peak) override;
    void SelectConverters() override;
    void ReadInputFrame(TFrameState& state) override;
    void WriteOutputFrame(TFrameState& state) override;
    int Run() override;

private:
    struct Entry {
        std::string name;
        int id;
    };
    // One ring of headers with their data areas, all of one block length.
    struct HeaderRing {
        std::unique_ptr<std::int16_t[]> data;
        wave::Header headers[kRingLength];
    };
    class DoneSink : public wave::IDoneSink {
    public:
        DoneSink(TMultiMedia& port, int message) : port_(port), message_(message) { }
        void HeaderDone() override;
        void Gone(const char* why) override;

    private:
        TMultiMedia& port_;
        int message_;
    };
    enum Ring { kInShort, kInLong, kOutShort, kOutLong, kRings };
    enum Message { kOutputDone = 1, kInputDone = 2, kCloseMessage = 3 };

    void ListDevices();
    void ReadSettings();
    int IndexOf(const std::vector<Entry>& list, const TStr& stored, int fallback) const;
    void AllocateHeaders();
    void FreeHeaders(int first, int last);
    void OpenDevices();
    bool Revert(TMessage& message);
    bool OpenInput();
    bool OpenOutput();
    void CloseInput();
    void CloseOutput();
    void PrimeAndStart();
    void StartTimer();
    void StopTimer();
    void Close(bool release);
    void CloseDevices();
    // Resets the device of one side and waits (bounded) for its headers.
    void Retrieve(int first, int last, bool release);
    bool RingOutput() const { return outPort_ > lastWaveEntry_; }
    bool OpenRing();
    // Whether the devices of the current entries open again (each closed
    // again at once).
    bool DevicesBack();
    int Queued() const;
    int SetPort(int& current, int index);

    static void PumpWaveTick(void* port);
    static void PumpRingTick(void* port);
    void PumpWave();
    void PumpRing();
    void FirstTick();
    void CountBlock(int queued);
    // Picks the short or long block for the queue, the next headers, and
    // queues the input header's data for the converter.
    wave::Header* NextBlock(int queued, bool& shortBlock);
    void RenderInto(std::int16_t* data, int deviceFrames);

    wave::IBackend& backend_;
    std::vector<Entry> inputs_;
    std::vector<Entry> outputs_;
    int lastWaveEntry_ = 0;
    TSampleConverters converters_ {inputPeaks_, outputPeaks_};
    float factor_ = 1.0f;
    int engineShort_ = kShortFrames;
    int engineLong_ = kLongFrames;

    std::atomic<int> threadReady_ {0};
    std::atomic<long> inputLagSum_ {0};
    std::atomic<int> inputLagCount_ {0};
    std::atomic<long> outputQueueSum_ {0};
    std::atomic<int> outputQueueCount_ {0};
    int recordAhead_ = 80;
    std::atomic<int> skip_ {0};
    std::atomic<int> playAhead_ {80};
    bool inputOpen_ = false;
    int inputAlwaysOn_ = 0;
    bool outputOpen_ = false;
    int inPort_ = 0;
    int outPort_ = 0;
    int previousIn_ = 0;
    int previousOut_ = 0;

    std::unique_ptr<HeaderRing> rings_[kRings];
    int positions_[kRings] = {};
    std::atomic<int> blocksWritten_ {0};
    std::atomic<int> inputDone_ {0};
    std::atomic<int> outputDone_ {0};
    bool timerRunning_ = false;
    std::atomic<bool> firstTick_ {false};
    std::atomic<bool> closing_ {false};
    // Raised at every priming: done messages of an older one are stale.
    std::atomic<std::intptr_t> generation_ {0};
    wave::Header* currentIn_ = nullptr;
    wave::Header* currentOut_ = nullptr;
    DoneSink outputSink_ {*this, kOutputDone};
    DoneSink inputSink_ {*this, kInputDone};
    // Set on a device's thread when it went away: the entry's name and why.
    std::atomic<const char*> goneWhy_ {nullptr};
    std::atomic<bool> goneInput_ {false};
    // While set, the port holds one suspend of the document and the GUI
    // tries the devices again.
    bool away_ = false;
};

// A device goes away on its own thread; the port takes it up on the GUI
// thread, in WaveGuiPoll, which acts on the sound-card port of the moment.
void SetWaveGuiPoster(TGuiPoster poster);
void WaveGuiPoll();

// The port on the given backend (the ALSA one for the host).
IMultiMedia* NewMultiMedia(IAudioEnsemble* ensemble, wave::IBackend& backend);
// Makes the sound-card port the factory's port of type 3.
void RegisterWavePort();
