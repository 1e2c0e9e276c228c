/*
 * Implements the test port's device side. Run splits a span into blocks for ProcessBlock, whose
 * per-frame callbacks feed a counting ramp as input and append output to the left and right
 * buffers. Device operations only write a line to the trace, when one is given, and open or
 * continue versus stop or pause toggle the running flag.
 */
#include "TTestPort.h"

#include "PortDoubles.h"

#include <algorithm>
#include <string>

TTestPort::TTestPort(IAudioEnsemble* ensemble, TCallTrace* trace, int type)
    : TNoAudio(ensemble), trace_(trace), type_(type)
{
}

void TTestPort::Note(const char* call)
{
    if (trace_)
        trace_->Add(std::string("device ") + call);
}

void TTestPort::Run(int frames, int blockFrames)
{
    left_.reserve(left_.size() + std::size_t(frames));
    right_.reserve(right_.size() + std::size_t(frames));
    while (frames > 0) {
        // The last block takes the remainder: Run(1000, 256) renders 256, 256, 256 and 232 frames.
        const int block = std::min(frames, blockFrames);
        ProcessBlock(block);
        frames -= block;
    }
}

void TTestPort::ForgetOutput()
{
    left_.clear();
    right_.clear();
}

void TTestPort::EnableInputChannel(int channel)
{
    Note(("EnableInputChannel " + std::to_string(channel)).c_str());
}

void TTestPort::EnableOutputChannel(int channel)
{
    Note(("EnableOutputChannel " + std::to_string(channel)).c_str());
}

void TTestPort::OpenAndStart()
{
    Note("OpenAndStart");
    deviceRunning_ = true;
}

void TTestPort::StopAndClose()
{
    Note("StopAndClose");
    deviceRunning_ = false;
}

void TTestPort::Pause()
{
    Note("Pause");
    deviceRunning_ = false;
}

void TTestPort::Continue()
{
    Note("Continue");
    deviceRunning_ = true;
}

void TTestPort::UpdateBlockSize()
{
    Note("UpdateBlockSize");
}

void TTestPort::SelectConverters()
{
    Note("SelectConverters");
}

float TTestPort::GetInputPeak(TPeak& peak)
{
    float lowest, highest;
    peak.Take(lowest, highest);
    return std::max(-lowest, highest);
}

float TTestPort::GetOutputPeak(TPeak& peak)
{
    float lowest, highest;
    peak.Take(lowest, highest);
    // Output peaks are tracked scaled by 32767, so dividing by 32768 brings them back to roughly
    // the unit range.
    return std::max(-lowest, highest) / 32768.0f;
}

void TTestPort::ReadInputFrame(TFrameState& state)
{
    ramp_ += 1.0f;
    state.pairs[0].values[0] = ramp_;
    state.pairs[0].values[1] = -ramp_;
}

void TTestPort::WriteOutputFrame(TFrameState& state)
{
    const TFramePair& pair = state.pairs[0];
    const float level = pair.values[0];
    // The pair's first value serves as the level multiplying both channels.
    left_.push_back(*pair.left * level);
    right_.push_back(*pair.right * level);
    outputPeaks_[0].Track(*pair.left * 32767.0f);
    outputPeaks_[1].Track(*pair.right * 32767.0f);
}
