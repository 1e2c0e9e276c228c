#pragma once

#include "AsioDriver.h"

#include <atomic>
#include <vector>

namespace asio {

// Turns JACK's cycles of one period into the driver's buffer switches of a
// fixed size. A size that divides the period (the period itself, whatever
// it is) switches inside the cycle and adds no latency; any other size
// passes a one-buffer FIFO: the samples of a cycle fill the current half
// while the half switched before goes out. Runs on JACK's process thread:
// no allocation, no lock.
class JackCycle {
public:
    // Makes both halves of every buffer (float samples) and points the
    // infos at them; answers false for a size below one frame.
    bool Prepare(BufferInfo* infos, int count, int frames);
    void Release();
    void Connect(const Callbacks* callbacks) { callbacks_.store(callbacks, std::memory_order_release); }
    // One JACK cycle: ports[i] is buffer i's port memory for this cycle.
    void Run(float* const* ports, int periodFrames);

    int Frames() const { return frames_; }
    int Count() const { return int(infos_.size()); }
    bool IsInput(int buffer) const { return infos_[buffer].isInput; }

private:
    void Switch();
    void Direct(float* const* ports, int periodFrames);
    void Fifo(float* const* ports, int periodFrames);

    std::vector<BufferInfo> infos_;
    std::vector<float> memory_;
    std::atomic<const Callbacks*> callbacks_ {nullptr};
    int frames_ = 0;
    int half_ = 0;
    int fill_ = 0;
};

}  // namespace asio
