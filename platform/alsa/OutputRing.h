#pragma once

#include "WaveBackend.h"

#include <alsa/asoundlib.h>

#include <string>

namespace wave {

// The looping output ring on an ALSA mmap buffer: like a secondary sound
// buffer it never stops when the writer falls behind, and what has played
// is zeroed, so a late writer leaves silence, not the old sound again.
// Lock, unlock and the frames ahead are called from the timer thread only;
// the rest from the GUI thread while no timer runs.
class OutputRing {
public:
    ~OutputRing() { Close(); }

    bool Open(const std::string& name, int minimumFrames, IDoneSink* sink);
    void Close();
    void Start();
    void Stop();
    Regions Lock(int frames);
    void Unlock();
    int FramesAhead();

private:
    std::int16_t* Address(const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset) const;
    bool Ready();

    snd_pcm_t* pcm_ = nullptr;
    snd_pcm_uframes_t size_ = 0;
    bool running_ = false;
    snd_pcm_uframes_t locked_[2] = {};
    IDoneSink* sink_ = nullptr;
    // Set once the device has gone away: the ring is left alone until closed.
    bool gone_ = false;
    // Whether the ring played since its last recovery, and the room it had
    // after the last unlock (-1 after a recovery).
    bool moved_ = true;
    snd_pcm_sframes_t room_ = -1;
};

}  // namespace wave
