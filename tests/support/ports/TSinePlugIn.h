#pragma once

#include "AudioEnsemble.h"

#include <atomic>

// A plug-in that adds a steady sine of the given frequency and amplitude at
// the rate it is told into both outputs: what reaches the device shows
// pitch, level, gaps and clicks of the port's way out.
class TSinePlugIn : public IAudioPlugIn {
public:
    TSinePlugIn(double frequency, float amplitude) : frequency_(frequency), amplitude_(amplitude) { }

    void SetEventFrame(int) override { }
    void FlushEvents() override { }
    void Process(float** inputs, float** outputs, int frames) override;
    void EndBlock() override { }
    void SetSampleRate(float rate) override { rate_.store(rate); }
    void Suspend() override { ++suspends; }
    void Resume() override { }

    // The largest input sample seen (left), for input paths.
    std::atomic<float> inputPeak {0.0f};
    std::atomic<long> frames {0};
    // Suspends seen: where an instrument ends the notes it holds.
    std::atomic<int> suspends {0};

private:
    double frequency_;
    float amplitude_;
    std::atomic<float> rate_ {44100.0f};
    double phase_ = 0.0;
};
