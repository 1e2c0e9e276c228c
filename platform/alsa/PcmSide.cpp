#include "PcmSide.h"

#include "AlsaDevices.h"
#include "AlsaQuiet.h"
#include "RealTime.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace wave {

namespace {

// Periods of about one port block keep the device's own latency small; the
// buffer holds the longest play-ahead with room to spare.
constexpr unsigned kPeriodMicroseconds = 5000;
constexpr unsigned kBufferMicroseconds = 500000;
// Longer than any device takes to play a period: a running stream that has
// not moved for this long never will.
constexpr auto kStuck = std::chrono::seconds(2);

bool Configure(snd_pcm_t* pcm)
{
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    if (!SetWaveFormat(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED))
        return false;
    // Devices with fixed periods (a sound server's, for one) refuse the
    // sizes asked for; they run on their own. The period comes first: a
    // device whose buffer cannot hold the time asked for (a JACK server's,
    // at most so many of its periods) would otherwise be left to choose a
    // period itself, as long as the whole of a short play-ahead and more,
    // and it plays nothing until a period is full.
    snd_pcm_hw_params_t* sized = nullptr;
    snd_pcm_hw_params_alloca(&sized);
    snd_pcm_hw_params_copy(sized, hw);
    unsigned period = kPeriodMicroseconds;
    unsigned buffer = kBufferMicroseconds;
    const bool fits = snd_pcm_hw_params_set_period_time_near(pcm, sized, &period, nullptr) >= 0 &&
        snd_pcm_hw_params_set_buffer_time_near(pcm, sized, &buffer, nullptr) >= 0 && snd_pcm_hw_params(pcm, sized) >= 0;
    if (!fits && snd_pcm_hw_params(pcm, hw) < 0)
        return false;
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    // Playback starts with the first frame written, not once the buffer is
    // full: the port's own queue sets the latency.
    return snd_pcm_sw_params_current(pcm, sw) >= 0 && snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) >= 0 &&
        snd_pcm_sw_params(pcm, sw) >= 0;
}

}  // namespace

PcmSide::~PcmSide()
{
    Close();
}

bool PcmSide::Open(const std::string& name, IDoneSink* sink)
{
    Close();
    // A device that cannot be opened is the port's to tell (a sound server
    // that is away, for one, whose plug-in would say so at every try).
    const QuietAlsaErrors quiet;
    if (snd_pcm_open(&pcm_, name.c_str(), stream_, SND_PCM_NONBLOCK) < 0) {
        pcm_ = nullptr;
        return false;
    }
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0 || !Configure(pcm_)) {
        Close();
        return false;
    }
    sink_ = sink;
    xruns_.store(0, std::memory_order_relaxed);
    gone_.store(nullptr, std::memory_order_release);
    StartThread();
    return true;
}

void PcmSide::Queue(Header* header)
{
    if (!pcm_ || !header)
        return;
    // A side whose device went away plays nothing: the header is back at once.
    if (IsGone()) {
        header->done.store(1, std::memory_order_release);
        return;
    }
    header->done.store(0, std::memory_order_release);
    if (!queue_.Push(header)) {
        header->done.store(1, std::memory_order_release);
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(wake_, &one, sizeof one);
}

void PcmSide::Reset()
{
    if (!pcm_)
        return;
    StopThread();
    ForgetAll();
    // A device that went away is left alone until it is closed: preparing
    // it again is what a server's plug-in cannot do.
    if (IsGone())
        return;
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
    Prepared();
    StartThread();
}

void PcmSide::Close()
{
    if (pcm_) {
        StopThread();
        if (!IsGone())
            snd_pcm_drop(pcm_);
        ForgetAll();
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
    if (wake_ >= 0)
        close(wake_);
    wake_ = -1;
    sink_ = nullptr;
}

void PcmSide::StartThread()
{
    stop_.store(false, std::memory_order_release);
    Moved();
    thread_ = std::thread([this] { Loop(); });
}

void PcmSide::StopThread()
{
    if (!thread_.joinable())
        return;
    stop_.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(wake_, &one, sizeof one);
    thread_.join();
}

void PcmSide::Loop()
{
    // Named once raised: a thread listed by its name runs at its priority.
    RaiseToRealTime();
    NameThread(stream_ == SND_PCM_STREAM_PLAYBACK ? "q9 wave feeder" : "q9 wave reader");
    while (!stop_.load(std::memory_order_acquire) && !IsGone())
        Step();
}

void PcmSide::WaitForWork(int milliseconds)
{
    pollfd wake {wake_, POLLIN, 0};
    if (poll(&wake, 1, milliseconds) > 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] ssize_t got = read(wake_, &count, sizeof count);
    }
}

bool PcmSide::Recover(int error)
{
    if (error == -EAGAIN || error == -EINTR)
        return true;
    xruns_.fetch_add(1, std::memory_order_relaxed);
    // Only a run is mended, and only one that follows sound: a sound
    // server's plug-in whose server has gone prepares its stream as if all
    // were well, and runs again before a frame has moved. Anything else (the
    // device itself gone) ends the side, said once by the port: the ALSA
    // library would say it at every try, and a server's plug-in may leak at
    // each.
    int result = error;
    if (moved_ && (error == -EPIPE || error == -ESTRPIPE)) {
        const QuietAlsaErrors quiet;
        if (error == -ESTRPIPE)
            result = snd_pcm_resume(pcm_);
        if (error == -EPIPE || result < 0)
            result = snd_pcm_prepare(pcm_);
    }
    if (result < 0) {
        Lose(snd_strerror(result));
        return false;
    }
    moved_ = false;
    return true;
}

void PcmSide::Lose(const char* why)
{
    gone_.store(why, std::memory_order_release);
    ForgetAll();
    if (sink_)
        sink_->Gone(why);
}

void PcmSide::Moved()
{
    moved_ = true;
    movedAt_ = std::chrono::steady_clock::now();
}

bool PcmSide::Stuck()
{
    if (snd_pcm_state(pcm_) != SND_PCM_STATE_RUNNING) {
        movedAt_ = std::chrono::steady_clock::now();
        return false;
    }
    return std::chrono::steady_clock::now() - movedAt_ > kStuck;
}

void PcmSide::Done(Header* header)
{
    header->done.store(1, std::memory_order_release);
    if (sink_)
        sink_->HeaderDone();
}

void PcmSide::ForgetAll()
{
    ForgetHeld();
    while (Header* header = queue_.Front()) {
        header->done.store(1, std::memory_order_release);
        queue_.Pop();
    }
    offset_ = 0;
}

}  // namespace wave
