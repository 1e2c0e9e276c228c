/*
 * Owns the float memory behind both halves of every buffer and copies between JACK's port memory
 * and those halves each cycle. It calls bufferSwitch once per filled half. Prepare must come
 * before Run, and Run does nothing while no size is prepared. half_ is the half handed to the
 * driver, and fill_ is how far the FIFO has filled it.
 */
#include "JackCycle.h"

#include <algorithm>

namespace asio {

bool JackCycle::Prepare(BufferInfo* infos, int count, int frames)
{
    if (frames < 1 || count < 0)
        return false;
    Release();
    frames_ = frames;
    // Buffer i's two halves sit side by side: with 2 buffers of 64 frames, buffer 1's second half
    // starts at float (1*2+1)*64 = 192.
    memory_.assign(std::size_t(count) * 2 * std::size_t(frames), 0.0f);
    infos_.assign(infos, infos + count);
    for (int i = 0; i < count; ++i)
        for (int h = 0; h < 2; ++h)
            infos[i].buffers[h] = infos_[i].buffers[h] = memory_.data() + (std::size_t(i) * 2 + h) * frames;
    half_ = 0;
    fill_ = 0;
    return true;
}

void JackCycle::Release()
{
    infos_.clear();
    memory_.clear();
    frames_ = 0;
}

void JackCycle::Switch()
{
    if (const Callbacks* callbacks = callbacks_.load(std::memory_order_acquire))
        callbacks->bufferSwitch(half_, 1);
}

void JackCycle::Run(float* const* ports, int periodFrames)
{
    if (frames_ == 0)
        return;
    // With a 256-frame period, 64 frames switch four times inside the cycle, while 96 frames go
    // through the FIFO.
    if (periodFrames % frames_ == 0)
        Direct(ports, periodFrames);
    else
        Fifo(ports, periodFrames);
}

void JackCycle::Direct(float* const* ports, int periodFrames)
{
    for (int start = 0; start < periodFrames; start += frames_) {
        for (std::size_t i = 0; i < infos_.size(); ++i)
            if (infos_[i].isInput)
                std::copy_n(ports[i] + start, frames_, static_cast<float*>(infos_[i].buffers[half_]));
        Switch();
        for (std::size_t i = 0; i < infos_.size(); ++i)
            if (!infos_[i].isInput)
                std::copy_n(static_cast<const float*>(infos_[i].buffers[half_]), frames_, ports[i] + start);
        half_ ^= 1;
    }
}

void JackCycle::Fifo(float* const* ports, int periodFrames)
{
    int done = 0;
    while (done < periodFrames) {
        const int run = std::min(frames_ - fill_, periodFrames - done);
        for (std::size_t i = 0; i < infos_.size(); ++i) {
            if (infos_[i].isInput)
                std::copy_n(ports[i] + done, run, static_cast<float*>(infos_[i].buffers[half_]) + fill_);
            else
                std::copy_n(static_cast<const float*>(infos_[i].buffers[half_ ^ 1]) + fill_, run, ports[i] + done);
        }
        fill_ += run;
        done += run;
        if (fill_ == frames_) {
            Switch();
            half_ ^= 1;
            fill_ = 0;
        }
    }
}

}  // namespace asio
