/*
 * Test doubles that write their rate and suspend calls into one shared trace guarded by a mutex,
 * while per-block calls only bump counters; the document double passes rate-factor changes to the
 * last port that connected.
 */
#include "PortDoubles.h"

#include "IAudioInOut.h"

#include <algorithm>
#include <string>

void TCallTrace::Add(std::string call)
{
    std::lock_guard<std::mutex> hold(lock_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> TCallTrace::Calls() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
}

std::vector<std::string> TCallTrace::Only(const std::string& prefix) const
{
    std::vector<std::string> found;
    // Filters a copy taken from Calls, so the lock is not held while matching; prefix must match
    // at position 0.
    for (const std::string& call : Calls())
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

void TCallTrace::Clear()
{
    std::lock_guard<std::mutex> hold(lock_);
    calls_.clear();
}

void TTracePlugIn::SetEventFrame(int frame)
{
    ++eventFrames;
    lastEventFrame = frame;
}

void TTracePlugIn::Process(float** inputs, float** outputs, int frames)
{
    if (!resumed)
        ++processedWhileSuspended;
    ++processCalls;
    processedFrames += frames;
    for (int channel = 0; channel < 2; ++channel) {
        // Copies at most four frames per channel: a 2-frame block overwrites two and leaves the
        // others from an earlier block.
        std::copy_n(inputs[channel], std::min(frames, 4), firstInputs[channel]);
        for (int f = 0; f < frames; ++f)
            outputs[channel][f] += kLevel;
    }
}

void TTracePlugIn::SetSampleRate(float rate)
{
    trace_->Add("plug SetSampleRate " + std::to_string(int(rate)));
}

void TTracePlugIn::Suspend()
{
    // Cleared before the trace entry is added, while Resume sets it only after adding its entry.
    resumed = 0;
    trace_->Add("plug MainsChanged 0");
}

void TTracePlugIn::Resume()
{
    trace_->Add("plug MainsChanged 1");
    resumed = 1;
}

void TDuePlayer::Tick()
{
    ++ticks;
    // The tick's frame is the port's sample position plus its frame index; with no port set, only
    // the count grows.
    if (port)
        tickFrames.push_back(long(port->GetSamplePosition()) + port->GetFrameIndex());
    next += step;
}

void TTraceTimeInfo::SetSampleRate(float rate)
{
    trace_->Add("clock SetSampleRate " + std::to_string(int(rate)));
}

void TTestEnsemble::SetSampleRate(float rate)
{
    sampleRate = rate;
    trace_->Add("document SetSampleRate " + std::to_string(int(rate)));
}

void TTestEnsemble::NotifySampleRate()
{
    trace_->Add("document NotifySampleRate");
}

void TTestEnsemble::DisconnectRateFactor(IAudioInOut* port)
{
    // Only the connected port can unlink itself; a call from another port leaves the link as it
    // is.
    if (connected == port)
        connected = nullptr;
}

void TTestEnsemble::SetRateFactor(float factor)
{
    rateFactor = factor;
    if (connected)
        connected->SampleRateChanged();
}
