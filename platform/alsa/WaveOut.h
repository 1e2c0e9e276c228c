#pragma once

#include "PcmSide.h"

#include <array>

namespace wave {

// Output: the feeder writes queued headers into the PCM; a header is done
// once the device has played past its end (frames written minus the PCM's
// delay).
class WaveOut : public PcmSide {
public:
    WaveOut() : PcmSide(SND_PCM_STREAM_PLAYBACK) { }
    ~WaveOut() override { Close(); }

    void Pause() { paused_.store(true, std::memory_order_release); }
    void Restart() { paused_.store(false, std::memory_order_release); }

protected:
    void Step() override;
    void ForgetHeld() override;
    void Prepared() override;

private:
    struct Written {
        Header* header;
        snd_pcm_uframes_t end;
    };
    // Marks done the headers that have played; all of them once the device
    // has run dry.
    void Retire();
    void Hold(Header* header);

    std::atomic<bool> paused_ {false};
    std::array<Written, HeaderQueue::kCapacity> written_ {};
    std::size_t writtenHead_ = 0;
    std::size_t writtenTail_ = 0;
    snd_pcm_uframes_t frames_ = 0;
    // The room the device had after the last write; -1 after a recovery.
    snd_pcm_sframes_t room_ = -1;
};

// Input: the reader fills queued headers from the PCM, each done when full.
class WaveIn : public PcmSide {
public:
    WaveIn() : PcmSide(SND_PCM_STREAM_CAPTURE) { }
    ~WaveIn() override { Close(); }

    void Start();

protected:
    void Step() override;
};

}  // namespace wave
