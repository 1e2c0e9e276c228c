#include "PcmSide.h"

#include "AlsaDevices.h"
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

bool Configure(snd_pcm_t* pcm)
{
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    if (!SetWaveFormat(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED))
        return false;
    // Devices with fixed periods (a sound server's, for one) refuse the
    // sizes asked for; they run on their own.
    snd_pcm_hw_params_t* sized = nullptr;
    snd_pcm_hw_params_alloca(&sized);
    snd_pcm_hw_params_copy(sized, hw);
    unsigned period = kPeriodMicroseconds;
    unsigned buffer = kBufferMicroseconds;
    const bool fits = snd_pcm_hw_params_set_buffer_time_near(pcm, sized, &buffer, nullptr) >= 0 &&
        snd_pcm_hw_params_set_period_time_near(pcm, sized, &period, nullptr) >= 0 && snd_pcm_hw_params(pcm, sized) >= 0;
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
    StartThread();
    return true;
}

void PcmSide::Queue(Header* header)
{
    if (!pcm_ || !header)
        return;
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
    snd_pcm_drop(pcm_);
    ForgetAll();
    snd_pcm_prepare(pcm_);
    Prepared();
    StartThread();
}

void PcmSide::Close()
{
    if (pcm_) {
        StopThread();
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
    while (!stop_.load(std::memory_order_acquire))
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
    if (error == -EAGAIN)
        return true;
    xruns_.fetch_add(1, std::memory_order_relaxed);
    return snd_pcm_recover(pcm_, error, 1) >= 0;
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
