#pragma once

#include "AudioEnsemble.h"
#include "IAudioInOut.h"
#include "TFrameState.h"
#include "TPeak.h"

#include <atomic>
#include <thread>

// The base of every audio port: engine buffers, the running and suspend
// protocol, the song clock, control rate, meters and the routine that
// renders one block. A device port decides when a block is due, calls
// ProcessBlock from its real-time context and supplies the device
// operations, among them the two that move one frame between its buffers and
// the engine's.
class TAudioInOut : public TBase, public virtual IAudioInOut {
public:
    // Engine frames per buffer; a larger block is rendered in slices.
    static constexpr int kMaxBlockFrames = 10000;

    explicit TAudioInOut(IAudioEnsemble* ensemble);
    ~TAudioInOut() noexcept(false) override;

    // Stores the port type, leaves the rate factor, marks the audio stopped
    // and deletes the port.
    void Destroy() override;

    void Reserved0() override { }
    void Reserved1() override { }
    void SetListener(IAudioPortListener* listener) override { listener_ = listener; }
    void SetControlRate(int rate) override;
    int GetControlRate() override { return controlRate_; }
    void SetTempo(float bpm) override;
    // To the nearest beat: a file's 90 BPM (666667 us a beat) is 89.99995.
    int GetTempo() override { return int(tempo_.load(std::memory_order_relaxed) + 0.5f); }
    void SetExternalSync(int on) override;
    int GetExternalSync() override { return externalSync_; }
    int GetMaxUsage() override { return maxUsage_; }
    void SetMaxUsage(int percent) override { maxUsage_ = percent < 0 ? 0 : percent; }
    int GetFrameIndex() override { return frameIndex_.load(std::memory_order_relaxed); }
    unsigned GetSamplePosition() override { return totalFrames_.load(std::memory_order_relaxed); }
    void Start() override;
    void Stop() override;
    void Suspend() override;
    void Resume() override;
    float GetInputPeakLeft() override { return GetInputPeak(inputPeaks_[0]); }
    float GetInputPeakRight() override { return GetInputPeak(inputPeaks_[1]); }
    float GetOutputPeakLeft() override { return GetOutputPeak(outputPeaks_[0]); }
    float GetOutputPeakRight() override { return GetOutputPeak(outputPeaks_[1]); }
    void BeforeOpenDevices() override { }
    int IsOverloaded() override;
    float GetUsage() override;
    float GetLevel(int) override { return 0.0f; }
    int IsRunning() override { return openFlag_ && !savedMarker_; }
    void SetOption(int) override { }
    void ResetUsage() override;
    void AdvanceClock() override;
    void Reserved42() override { }
    void Reserved43() override { }
    void Locate(int position) override;
    void ClockChanged() override { }
    void Reserved46() override { }
    int GetCounterA() override { return 0; }
    int GetCounterB() override { return 0; }
    float GetSongPosition() override { return songPosition_.load(std::memory_order_relaxed); }
    int GetReserved() override { return 0; }
    void SampleRateChanged() override;
    void Restart() override;
    IAudioEnsemble* GetEnsemble() override { return ensemble_; }

protected:
    // Device operations.
    virtual void OpenAndStart() = 0;
    virtual void StopAndClose() = 0;
    virtual void Pause() = 0;
    virtual void Continue() = 0;
    virtual void UpdateBlockSize() = 0;
    virtual float GetInputPeak(TPeak& peak) = 0;
    virtual float GetOutputPeak(TPeak& peak) = 0;
    virtual int GetInputEnabled() { return inputEnabled_.load(std::memory_order_relaxed); }
    virtual void SetInputEnabled(int on) { inputEnabled_.store(on, std::memory_order_relaxed); }
    virtual void SelectConverters() = 0;
    virtual void ReadInputFrame(TFrameState& state) = 0;
    virtual void WriteOutputFrame(TFrameState& state) = 0;

    // The device's real-time context: renders frames engine frames and hands
    // them, frame by frame, to WriteOutputFrame. Silence goes out while the
    // port is not running or the plug-in is suspended.
    void ProcessBlock(int frames);

    // Engine frames of the block being rendered.
    int GetBlockFrames() const { return blockFrames_.load(std::memory_order_relaxed); }
    // The wave port opens its input device only when this is set; it always is.
    int InputWanted() const { return 1; }
    int GetSamplesPerControlTick() const { return samplesPerControlTick_; }
    // The meters the converters track: left, right.
    TPeak inputPeaks_[2];
    TPeak outputPeaks_[2];
    TFrameState inputState_;
    TFrameState outputState_;

private:
    void RenderSlice(int frames);
    void RunPlugIn(IAudioPlugIn* plugIn, int frames);
    void WriteOutputs(int frames);
    // Seconds and clocks per frame and the control tick from the real rate.
    void RetuneClock();
    // The plug-in may be processed again / no longer: the latter returns once
    // no block is inside the plug-in.
    void AllowProcessing() { processing_.store(1, std::memory_order_seq_cst); }
    void HaltProcessing();
    void SetAudioRunning(bool yes);
    void CheckGuiThread() const;

    float outputs_[2][kMaxBlockFrames] = {};
    float inputs_[2][kMaxBlockFrames] = {};
    float* outputPointers_[2];
    float* inputPointers_[2];
    IAudioEnsemble* ensemble_;
    std::atomic<unsigned> totalFrames_ {0};
    std::atomic<int> blockFrames_ {0};
    std::atomic<int> frameIndex_ {0};
    std::atomic<int> running_ {0};
    // Set while the plug-in is resumed; the block calls it only then.
    std::atomic<int> processing_ {0};
    // Set by the block while it reads processing_ and runs the plug-in.
    std::atomic<int> inBlock_ {0};
    int maxUsage_ = 0;
    int openFlag_ = 0;
    int savedOpenFlag_ = 0;
    int savedMarker_ = 0;
    IAudioPortListener* listener_ = nullptr;
    unsigned loadCount_ = 0;
    unsigned loadTime_ = 0;
    unsigned loadFrequency_ = 0;
    std::atomic<float> secondsPerFrame_ {1.0f / 44000.0f};
    std::atomic<float> clocksPerFrame_ {0.0f};
    std::atomic<float> songPosition_ {0.0f};
    std::atomic<float> clockFraction_ {0.0f};
    std::atomic<float> tempo_ {120.0f};
    float controlRateReciprocal_ = 1.0f / 400.0f;
    std::atomic<double> clock_ {0.0};
    int samplesPerControlTick_ = 0;
    int controlRate_ = 400;
    int externalSync_ = 0;
    std::atomic<int> inputEnabled_ {0};
    std::thread::id guiThread_;
};
