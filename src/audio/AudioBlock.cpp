#include "TAudioInOut.h"

#include <algorithm>

// Runs on the device's real-time context: nothing here allocates, waits or
// takes a lock besides the plug-in's event queue, briefly.
void TAudioInOut::ProcessBlock(int frames)
{
    while (frames > 0) {
        const int slice = std::min(frames, kMaxBlockFrames);
        RenderSlice(slice);
        frames -= slice;
    }
}

void TAudioInOut::RenderSlice(int frames)
{
    blockFrames_.store(frames, std::memory_order_relaxed);
    std::fill_n(outputs_[0], frames, 0.0f);
    std::fill_n(outputs_[1], frames, 0.0f);
    // Announce the block before looking at the flag, so that a GUI thread
    // halting the processing either sees it or is seen.
    inBlock_.store(1, std::memory_order_seq_cst);
    if (!running_.load(std::memory_order_seq_cst) || !processing_.load(std::memory_order_seq_cst)) {
        inBlock_.store(0, std::memory_order_release);
        // The device still gets its silence: what its buffers held from
        // before would otherwise go out again.
        WriteOutputs(frames);
        return;
    }
    std::fill_n(inputs_[0], frames, 0.0f);
    std::fill_n(inputs_[1], frames, 0.0f);
    if (GetInputEnabled()) {
        for (int f = 0; f < frames; ++f) {
            frameIndex_.store(f, std::memory_order_relaxed);
            ReadInputFrame(inputState_);
            inputs_[0][f] = inputState_.pairs[0].values[0];
            inputs_[1][f] = inputState_.pairs[0].values[1];
        }
    }
    if (ensemble_)
        if (IAudioPlugIn* plugIn = ensemble_->GetPlugIn())
            RunPlugIn(plugIn, frames);
    inBlock_.store(0, std::memory_order_release);
    WriteOutputs(frames);
    totalFrames_.fetch_add(unsigned(frames), std::memory_order_relaxed);
}

void TAudioInOut::RunPlugIn(IAudioPlugIn* plugIn, int frames)
{
    IAudioSongPlayer* player = ensemble_->IsMidiFilePlaying() ? ensemble_->GetMidiPlayer() : nullptr;
    if (player) {
        double clock = clock_.load(std::memory_order_relaxed);
        for (int f = 0; f < frames; ++f) {
            frameIndex_.store(f, std::memory_order_relaxed);
            // Read per frame: a tick may retune the tempo.
            clock += clocksPerFrame_.load(std::memory_order_relaxed);
            clock_.store(clock, std::memory_order_relaxed);
            plugIn->SetEventFrame(f);
            if (player->NextEventTime() <= clock)
                player->Tick();
        }
    }
    plugIn->FlushEvents();
    plugIn->Process(inputPointers_, outputPointers_, frames);
    plugIn->EndBlock();
}

void TAudioInOut::WriteOutputs(int frames)
{
    TFramePair& pair = outputState_.pairs[0];
    pair.left = outputs_[0];
    pair.right = outputs_[1];
    pair.values[0] = 1.0f;
    for (int f = 0; f < frames; ++f) {
        frameIndex_.store(f, std::memory_order_relaxed);
        WriteOutputFrame(outputState_);
        ++pair.left;
        ++pair.right;
    }
}
