/*
 * Runs one pass of each side's feeder. Output writes the front queued header into the PCM as far
 * as the device has room, then holds it with the running count of frames written at its end, and
 * retires it once that count minus the PCM's delay reaches that end. Input reads into the front
 * header until it is full. Prepared restarts both counts after a preparation.
 */
#include "WaveOut.h"

#include <algorithm>

namespace wave {

void WaveOut::Step()
{
    Retire();
    // While paused no header is taken, but held ones still retire.
    Header* header = paused_.load(std::memory_order_acquire) ? nullptr : queue_.Front();
    if (!header) {
        // While headers are still playing, look again soon to retire them.
        WaitForWork(writtenHead_ != writtenTail_ ? 2 : 50);
        return;
    }
    // A negative answer is an error code, so room_ is cleared and the recovery runs before any
    // write.
    const snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
    if (room < 0) {
        Retire();
        room_ = -1;
        Recover(int(room));
        return;
    }
    // Room grows only as the device plays; the first look after a recovery
    // is where it starts from.
    if (room_ >= 0 && room > room_)
        Moved();
    room_ = room;
    if (room == 0) {
        if (Stuck())
            Lose("it stopped playing");
        else
            snd_pcm_wait(pcm_, 5);
        return;
    }
    // Frames are interleaved stereo, so the sample offset is offset_ * 2; e.g. 1024 frames left
    // with room 300 writes 300 now and the rest on later passes.
    const snd_pcm_uframes_t wanted = snd_pcm_uframes_t(std::min<snd_pcm_sframes_t>(header->frames - offset_, room));
    const snd_pcm_sframes_t done = snd_pcm_writei(pcm_, header->data + offset_ * 2, wanted);
    if (done < 0) {
        room_ = -1;
        Recover(int(done));
        return;
    }
    room_ -= done;
    offset_ += int(done);
    // frames_ counts every frame written since Prepared; Hold records it as the header's end.
    frames_ += snd_pcm_uframes_t(done);
    if (offset_ >= header->frames) {
        queue_.Pop();
        offset_ = 0;
        Hold(header);
    }
}

void WaveOut::Hold(Header* header)
{
    written_[writtenTail_ % written_.size()] = {header, frames_};
    ++writtenTail_;
}

void WaveOut::Retire()
{
    if (writtenHead_ == writtenTail_)
        return;
    snd_pcm_sframes_t delay = 0;
    snd_pcm_uframes_t played = frames_;
    // Only a running PCM has frames still to play; otherwise all that was written counts as
    // played. For example, 4096 written with delay 1024 gives 3072 played, retiring a header
    // ending at 3072 but not one ending at 4096.
    if (snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING && snd_pcm_delay(pcm_, &delay) >= 0 && delay > 0)
        played = frames_ - std::min(frames_, snd_pcm_uframes_t(delay));
    while (writtenHead_ != writtenTail_ && written_[writtenHead_ % written_.size()].end <= played) {
        Done(written_[writtenHead_ % written_.size()].header);
        ++writtenHead_;
    }
}

void WaveOut::ForgetHeld()
{
    for (; writtenHead_ != writtenTail_; ++writtenHead_)
        written_[writtenHead_ % written_.size()].header->done.store(1, std::memory_order_release);
}

void WaveOut::Prepared()
{
    frames_ = 0;
    room_ = -1;
}

void WaveIn::Start()
{
    if (pcm_)
        snd_pcm_start(pcm_);
}

void WaveIn::Step()
{
    Header* header = queue_.Front();
    if (!header) {
        WaitForWork(50);
        return;
    }
    const snd_pcm_sframes_t got =
        snd_pcm_readi(pcm_, header->data + offset_ * 2, snd_pcm_uframes_t(header->frames - offset_));
    // Nothing captured yet: wait up to 5 ms rather than spin.
    if (got == -EAGAIN) {
        snd_pcm_wait(pcm_, 5);
        return;
    }
    if (got < 0) {
        Recover(int(got));
        return;
    }
    if (got > 0)
        Moved();
    offset_ += int(got);
    if (offset_ >= header->frames) {
        queue_.Pop();
        offset_ = 0;
        Done(header);
    }
}

}  // namespace wave
