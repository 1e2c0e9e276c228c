#pragma once

#include "WaveBackend.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A sound card on a virtual clock: the test moves time on, the device
// plays (and records) what that time holds and hands buffers back, then the
// timer ticks. What was played is kept as the device heard it.
class FakeWaveDevice : public wave::IBackend {
public:
    FakeWaveDevice();

    // Devices, and which of them fail to open.
    std::vector<std::string> outputs {"Card A", "Card B"};
    std::vector<std::string> inputs {"Card A", "Card B"};
    std::vector<std::string> rings {"Card A"};
    std::vector<int> failingOutputs;
    std::vector<int> failingInputs;
    // Both sides open alone, never together.
    bool halfDuplex = false;
    wave::RingLoad ringLoad = wave::RingLoad::Loaded;
    // Frames in the output ring once opened (0: the port's minimum).
    int ringFrames = 0;

    // Moves the clock on by ticks of 5 ms: the device plays 220.5 frames per
    // tick, then the timer ticks (unless stalled).
    void Advance(int ticks, bool stalled = false);
    bool TimerRunning() const { return tick_ != nullptr; }
    int TimerStarts() const { return timerStarts_; }
    int PriorityRaises() const { return raises_; }
    // Headers queued and not yet played, and whether the last one written
    // was short (216 frames).
    int Queued() const { return int(queue_.size()); }
    int DoneReported() const { return doneReported_; }
    int RingAhead() const { return int(ringWritten_ - ringPlayed_); }
    // Every long and short block the port wrote since the last Clear.
    int longBlocks = 0;
    int shortBlocks = 0;
    // What was played, interleaved left and right, as 16-bit values.
    std::vector<short> played;
    // Whether Lock answered a span in two parts.
    int wrappedLocks = 0;
    std::vector<std::string> calls;
    // Cleared: the wave output takes nothing more, as if it hung.
    bool playing = true;
    // The wave output goes away as a sound server's does: what it holds is
    // dropped, what it is given after comes straight back, and the port
    // hears so once.
    void GoAway();
    // Called after the device has played in each tick, before the timer: the
    // test waits there for the port's thread to count what was handed back.
    std::function<void()> settle;

    std::vector<std::string> OutputDevices() override { return outputs; }
    std::vector<std::string> InputDevices() override { return inputs; }
    bool OpenOutput(int device, wave::IDoneSink* sink) override;
    void WriteOutput(wave::Header* header) override;
    void PauseOutput() override { paused_ = true; }
    void RestartOutput() override { paused_ = false; }
    void ResetOutput() override;
    void CloseOutput() override;
    bool OpenInput(int device, wave::IDoneSink* sink) override;
    void AddInput(wave::Header* header) override;
    void StartInput() override { recording_ = true; }
    void ResetInput() override;
    void CloseInput() override;
    bool StartTimer(int milliseconds, void (*tick)(void*), void* context) override;
    void StopTimer() override;
    void RaiseTimerPriority() override { ++raises_; }
    wave::RingLoad LoadRing() override { return ringLoad; }
    int RingDeviceCount() override { return int(rings.size()); }
    std::string RingDeviceName(int device) override { return rings.at(std::size_t(device)); }
    bool RingOpen(int device, int minimumFrames, wave::IDoneSink* sink) override;
    void RingClose() override;
    void RingStart() override { ringRunning_ = true; }
    void RingStop() override { ringRunning_ = false; }
    wave::Regions RingLock(int frames) override;
    void RingUnlock() override;
    int RingFramesAhead() override { return RingAhead(); }

private:
    void Play(int frames);
    void Record(int frames);
    static bool Listed(const std::vector<int>& list, int device);

    bool outputOpen_ = false;
    bool gone_ = false;
    bool inputOpen_ = false;
    bool paused_ = false;
    bool recording_ = false;
    wave::IDoneSink* outSink_ = nullptr;
    wave::IDoneSink* inSink_ = nullptr;
    std::deque<wave::Header*> queue_;
    std::deque<wave::Header*> inputQueue_;
    int offset_ = 0;
    int inputOffset_ = 0;
    int doneReported_ = 0;
    void (*tick_)(void*) = nullptr;
    void* context_ = nullptr;
    int timerStarts_ = 0;
    int raises_ = 0;
    double owed_ = 0.0;
    std::vector<short> ring_;
    bool ringOpen_ = false;
    bool ringRunning_ = false;
    long ringWritten_ = 0;
    long ringPlayed_ = 0;
    int locked_ = 0;
    short recordValue_ = 0;
};
