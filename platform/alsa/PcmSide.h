#pragma once

#include "HeaderQueue.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace wave {

// One direction of a wave device: the PCM, its queue of headers and the
// thread that moves them (a feeder for output, a reader for input). Every
// call is safe on a closed side and runs on the GUI thread, except Queue,
// which the port's timer thread calls.
class PcmSide {
public:
    explicit PcmSide(snd_pcm_stream_t stream) : stream_(stream) { }
    virtual ~PcmSide();
    PcmSide(const PcmSide&) = delete;
    PcmSide& operator=(const PcmSide&) = delete;

    bool Open(const std::string& name, IDoneSink* sink);
    void Queue(Header* header);
    // Stops the thread, drops what the PCM holds and marks every queued
    // header done; the side stays open and ready for new headers.
    void Reset();
    void Close();
    bool IsOpen() const { return pcm_ != nullptr; }
    // Whether the device went away under the open side.
    bool IsGone() const { return gone_.load(std::memory_order_acquire) != nullptr; }
    // Under- and overruns recovered since the side was opened.
    int Xruns() const { return xruns_.load(std::memory_order_relaxed); }

protected:
    // One turn of the thread's loop.
    virtual void Step() = 0;
    // The headers the device holds besides the queue, marked done.
    virtual void ForgetHeld() { }
    virtual void Prepared() { }
    void StartThread();
    void StopThread();
    // Sleeps until a header is queued or milliseconds have passed.
    void WaitForWork(int milliseconds);
    // Mends an under- or overrun; an error it cannot mend ends the side.
    bool Recover(int error);
    // The device went away: the thread ends, and the sink is told.
    void Lose(const char* why);
    // The device played or recorded since the last look: a run that follows
    // is mended again, and the stream is not stuck.
    void Moved();
    // Whether the running stream has not moved for longer than a device
    // ever takes; such a device is lost.
    bool Stuck();
    void Done(Header* header);

    snd_pcm_t* pcm_ = nullptr;
    HeaderQueue queue_;
    int offset_ = 0;

private:
    void Loop();
    void ForgetAll();

    snd_pcm_stream_t stream_;
    IDoneSink* sink_ = nullptr;
    int wake_ = -1;
    std::atomic<bool> stop_ {false};
    std::atomic<int> xruns_ {0};
    std::atomic<const char*> gone_ {nullptr};
    // Whether the device moved since the last recovery, and when it last did
    // (on the thread's own clock, steady).
    bool moved_ = true;
    std::chrono::steady_clock::time_point movedAt_ {};
    std::thread thread_;
};

}  // namespace wave
