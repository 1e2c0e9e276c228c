#include "OutputRing.h"

#include "AlsaDevices.h"
#include "AlsaQuiet.h"

#include <algorithm>

namespace wave {

namespace {

bool Configure(snd_pcm_t* pcm, snd_pcm_uframes_t minimumFrames, snd_pcm_uframes_t& size)
{
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    if (!SetWaveFormat(pcm, hw, SND_PCM_ACCESS_MMAP_INTERLEAVED))
        return false;
    // Whole groups of 8 frames: every converter cycle fits in one, so a lock
    // of whole blocks never splits a cycle at the wrap.
    snd_pcm_uframes_t frames = (minimumFrames + 7) / 8 * 8;
    if (snd_pcm_hw_params_set_buffer_size_min(pcm, hw, &frames) < 0)
        return false;
    snd_pcm_uframes_t period = 224;
    snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr);
    frames = (frames + 7) / 8 * 8;
    if (snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &frames) < 0 || snd_pcm_hw_params(pcm, hw) < 0)
        return false;
    snd_pcm_hw_params_get_buffer_size(hw, &size);
    if (size % 8 != 0 || size < minimumFrames)
        return false;
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_uframes_t boundary = 0;
    // Thresholds at the boundary: the ring starts only when told, never stops
    // on an underrun, and zeroes every frame once it has played.
    return snd_pcm_sw_params_current(pcm, sw) >= 0 && snd_pcm_sw_params_get_boundary(sw, &boundary) >= 0 &&
        snd_pcm_sw_params_set_start_threshold(pcm, sw, boundary) >= 0 &&
        snd_pcm_sw_params_set_stop_threshold(pcm, sw, boundary) >= 0 &&
        snd_pcm_sw_params_set_silence_threshold(pcm, sw, 0) >= 0 &&
        snd_pcm_sw_params_set_silence_size(pcm, sw, boundary) >= 0 && snd_pcm_sw_params(pcm, sw) >= 0;
}

}  // namespace

bool OutputRing::Open(const std::string& name, int minimumFrames, IDoneSink* sink)
{
    Close();
    // A device that cannot be opened is the port's to tell.
    const QuietAlsaErrors quiet;
    if (snd_pcm_open(&pcm_, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        pcm_ = nullptr;
        return false;
    }
    if (!Configure(pcm_, snd_pcm_uframes_t(std::max(minimumFrames, 8)), size_) || snd_pcm_prepare(pcm_) < 0) {
        Close();
        return false;
    }
    sink_ = sink;
    gone_ = false;
    moved_ = true;
    room_ = -1;
    return true;
}

void OutputRing::Close()
{
    if (!pcm_)
        return;
    if (!gone_)
        snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
    running_ = false;
}

void OutputRing::Start()
{
    running_ = pcm_ != nullptr;
    if (pcm_)
        snd_pcm_start(pcm_);
}

void OutputRing::Stop()
{
    running_ = false;
    if (pcm_ && !gone_) {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }
}

bool OutputRing::Ready()
{
    if (!pcm_ || gone_)
        return false;
    snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
    if (room >= 0 && room_ >= 0 && room > room_)
        moved_ = true;
    if (room < 0) {
        // An xrun of the device below (a sound server's, for one): the ring
        // is prepared again and, as it was playing, started again; but one
        // that runs again before it has played a frame is a server's
        // plug-in whose server has gone, as the wave output finds it too.
        const QuietAlsaErrors quiet;
        const int result = moved_ && room == -EPIPE ? snd_pcm_prepare(pcm_) : int(room);
        moved_ = false;
        room_ = -1;
        if (result < 0) {
            gone_ = true;
            if (sink_)
                sink_->Gone(snd_strerror(result));
            return false;
        }
        if (running_)
            snd_pcm_start(pcm_);
        if ((room = snd_pcm_avail_update(pcm_)) < 0)
            return false;
    }
    room_ = room;
    // A writer that fell behind the ring's play position goes on from there,
    // not a whole loop of the ring later.
    if (snd_pcm_uframes_t(room) > size_)
        snd_pcm_forward(pcm_, (snd_pcm_uframes_t(room) - size_ + 7) / 8 * 8);
    return true;
}

std::int16_t* OutputRing::Address(const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset) const
{
    return reinterpret_cast<std::int16_t*>(
        static_cast<char*>(areas[0].addr) + areas[0].first / 8 + offset * areas[0].step / 8);
}

Regions OutputRing::Lock(int frames)
{
    Regions regions;
    locked_[0] = locked_[1] = 0;
    if (!Ready() || frames <= 0)
        return regions;
    // Never more than the ring has free (the rest would overwrite what is
    // still to play), in whole groups of 8 frames.
    frames = int(std::min<snd_pcm_sframes_t>(frames, snd_pcm_avail_update(pcm_))) / 8 * 8;
    if (frames <= 0)
        return regions;
    const snd_pcm_channel_area_t* areas = nullptr;
    snd_pcm_uframes_t offset = 0;
    snd_pcm_uframes_t first = snd_pcm_uframes_t(frames);
    if (snd_pcm_mmap_begin(pcm_, &areas, &offset, &first) < 0)
        return regions;
    const bool wraps = first < snd_pcm_uframes_t(frames) && offset + first == size_;
    // A span cut short before the end of the ring (the device had less at
    // hand) is the whole lock, in whole groups; only one that reaches the
    // end runs on from the start.
    if (!wraps)
        first = first / 8 * 8;
    regions.first = Address(areas, offset);
    regions.firstFrames = int(first);
    locked_[0] = first;
    if (wraps) {
        regions.second = Address(areas, 0);
        regions.secondFrames = frames - int(first);
        locked_[1] = snd_pcm_uframes_t(regions.secondFrames);
    }
    return regions;
}

void OutputRing::Unlock()
{
    if (!pcm_ || locked_[0] == 0)
        return;
    const snd_pcm_channel_area_t* areas = nullptr;
    snd_pcm_uframes_t offset = 0;
    snd_pcm_uframes_t frames = locked_[0];
    snd_pcm_mmap_begin(pcm_, &areas, &offset, &frames);
    snd_pcm_mmap_commit(pcm_, offset, locked_[0]);
    room_ -= snd_pcm_sframes_t(locked_[0]);
    if (locked_[1] != 0) {
        frames = locked_[1];
        snd_pcm_mmap_begin(pcm_, &areas, &offset, &frames);
        snd_pcm_mmap_commit(pcm_, offset, std::min(frames, locked_[1]));
        room_ -= snd_pcm_sframes_t(std::min(frames, locked_[1]));
    }
    locked_[0] = locked_[1] = 0;
}

int OutputRing::FramesAhead()
{
    snd_pcm_sframes_t delay = 0;
    if (!pcm_ || snd_pcm_delay(pcm_, &delay) < 0 || delay < 0)
        return 0;
    return int(delay);
}

}  // namespace wave
