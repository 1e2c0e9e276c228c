#pragma once

#include "AudioEnsemble.h"
#include "IAudioInOut.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// One ordered record of the calls that a port makes on its device, the
// plug-in and the document; safe to write from a device thread.
class TCallTrace {
public:
    void Add(std::string call);
    std::vector<std::string> Calls() const;
    // The calls whose name starts with prefix, in order.
    std::vector<std::string> Only(const std::string& prefix) const;
    void Clear();

private:
    mutable std::mutex lock_;
    std::vector<std::string> calls_;
};

// The plug-in as a port sees it: traces every call but the per-block ones,
// counts those, and adds a constant into both outputs.
class TTracePlugIn : public IAudioPlugIn {
public:
    static constexpr float kLevel = 0.25f;

    explicit TTracePlugIn(TCallTrace* trace) : trace_(trace) { }

    void SetEventFrame(int frame) override;
    void FlushEvents() override { ++flushes; }
    void Process(float** inputs, float** outputs, int frames) override;
    void EndBlock() override { ++endBlocks; }
    void SetSampleRate(float rate) override;
    void Suspend() override;
    void Resume() override;

    std::atomic<int> processCalls {0};
    std::atomic<int> processedFrames {0};
    std::atomic<int> flushes {0};
    std::atomic<int> endBlocks {0};
    std::atomic<int> eventFrames {0};
    std::atomic<int> lastEventFrame {-1};
    // Set while resumed; a process call while it is clear is a fault.
    std::atomic<int> resumed {0};
    std::atomic<int> processedWhileSuspended {0};
    // Copies of the first input frames of the last block.
    float firstInputs[2][4] = {};

private:
    TCallTrace* trace_;
};

// A player whose next event lies at a given clock; each tick moves it on by
// a step (0: due at every frame from then on).
class TDuePlayer : public IAudioSongPlayer {
public:
    void BeginBlock() override { ++blocks; }
    double NextEventTime() override { return next; }
    void Tick() override;
    void Stop() override { ++stops; }
    void Locate(int position) override { located = position; }

    double next = 0.0;
    double step = 0.0;
    int blocks = 0;
    int ticks = 0;
    int stops = 0;
    int located = -1;
    // Set by the test: the ticks' frame numbers are taken from this port.
    IAudioInOut* port = nullptr;
    std::vector<long> tickFrames;
};

class TTraceTimeInfo : public IAudioTimeInfo {
public:
    explicit TTraceTimeInfo(TCallTrace* trace) : trace_(trace) { }
    void SetSampleRate(float rate) override;

private:
    TCallTrace* trace_;
};

// The document as a port sees it.
class TTestEnsemble : public IAudioEnsemble {
public:
    explicit TTestEnsemble(TCallTrace* trace) : trace_(trace) { }

    IAudioPlugIn* GetPlugIn() override { return plugIn; }
    IAudioSongPlayer* GetMidiPlayer() override { return player; }
    IAudioTimeInfo* GetMidiClock() override { return clock; }
    int IsMidiFilePlaying() override { return playing; }
    bool IsSuspended() override { return suspends > 0; }
    void EnterSuspend() override { ++suspends; }
    void LeaveSuspend() override { --suspends; }
    float GetSampleRate() override { return sampleRate; }
    void SetSampleRate(float rate) override;
    void NotifySampleRate() override;
    float GetEffectiveRate() override { return sampleRate * rateFactor; }
    void ConnectRateFactor(IAudioInOut* port) override { connected = port; }
    void DisconnectRateFactor(IAudioInOut* port) override;
    void ServerReturned() override { ++serverReturns; }
    // Changes the factor as the rate menu would, notifying the connected port.
    void SetRateFactor(float factor);

    IAudioPlugIn* plugIn = nullptr;
    IAudioSongPlayer* player = nullptr;
    IAudioTimeInfo* clock = nullptr;
    int playing = 0;
    std::atomic<int> suspends {0};
    float sampleRate = 44100.0f;
    float rateFactor = 1.0f;
    IAudioInOut* connected = nullptr;
    int serverReturns = 0;

private:
    TCallTrace* trace_;
};
