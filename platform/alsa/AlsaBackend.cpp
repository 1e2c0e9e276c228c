/*
 * Gives the wave layer one ALSA backend, a single shared object reached through Alsa() that holds
 * the player, recorder, timer and output ring. The three device lists are refilled only when
 * OutputDevices, InputDevices or RingDeviceCount is called, and each open takes an index into the
 * list from the latest such call, so a list must be fetched before its devices can be opened. The
 * ring list asks for memory-mapped access, the others for read/write access, so a device can
 * appear in one and not the other.
 */
#include "AlsaDevices.h"
#include "MediaTimer.h"
#include "OutputRing.h"
#include "RealTime.h"
#include "WaveOut.h"

#include <cstdlib>
#include <cstring>

namespace wave {

namespace {

// The lists answer at most as many devices as the port can list.
constexpr std::size_t kMostDevices = 63;

// Null for a negative index or one past the end; the pointer stays valid only until that list is
// refilled.
const std::string* Pick(const std::vector<std::string>& names, int device)
{
    return device >= 0 && std::size_t(device) < names.size() ? &names[std::size_t(device)] : nullptr;
}

class AlsaBackend : public IBackend {
public:
    std::vector<std::string> OutputDevices() override
    {
        outputs_ = UsablePcms(SND_PCM_STREAM_PLAYBACK, SND_PCM_ACCESS_RW_INTERLEAVED, kMostDevices);
        return outputs_;
    }
    std::vector<std::string> InputDevices() override
    {
        inputs_ = UsablePcms(SND_PCM_STREAM_CAPTURE, SND_PCM_ACCESS_RW_INTERLEAVED, kMostDevices);
        return inputs_;
    }

    bool OpenOutput(int device, IDoneSink* sink) override
    {
        const std::string* name = Pick(outputs_, device);
        // An index outside the list fails without reaching the player.
        return name && out_.Open(*name, sink);
    }
    void WriteOutput(Header* header) override { out_.Queue(header); }
    void PauseOutput() override { out_.Pause(); }
    void RestartOutput() override { out_.Restart(); }
    void ResetOutput() override { out_.Reset(); }
    void CloseOutput() override
    {
        out_.Close();
        out_.Restart();
    }

    bool OpenInput(int device, IDoneSink* sink) override
    {
        const std::string* name = Pick(inputs_, device);
        return name && in_.Open(*name, sink);
    }
    void AddInput(Header* header) override { in_.Queue(header); }
    void StartInput() override { in_.Start(); }
    void ResetInput() override { in_.Reset(); }
    void CloseInput() override { in_.Close(); }

    bool StartTimer(int milliseconds, void (*tick)(void*), void* context) override
    {
        return timer_.Start(milliseconds, tick, context);
    }
    void StopTimer() override { timer_.Kill(); }
    void RaiseTimerPriority() override { RaiseToRealTime(); }

    // The ring is part of this backend; Q9_RING_LOAD lets a test take the
    // place of a system where the sound system or the library is missing.
    RingLoad LoadRing() override
    {
        const char* simulated = std::getenv("Q9_RING_LOAD");
        if (simulated && std::strcmp(simulated, "nosystem") == 0)
            return RingLoad::NoSoundSystem;
        if (simulated && std::strcmp(simulated, "nolibrary") == 0)
            return RingLoad::NoLibrary;
        if (simulated && std::strcmp(simulated, "incomplete") == 0)
            return RingLoad::Incomplete;
        // An unset variable, or any value but the three above, reports the ring as loaded.
        return RingLoad::Loaded;
    }
    // Only the devices that the ring can map: a sound server's plug-in that
    // is written to alone (PulseAudio's) could not play it.
    int RingDeviceCount() override
    {
        // Asking for mapped access leaves out any device that cannot map its buffer.
        ringDevices_ = UsablePcms(SND_PCM_STREAM_PLAYBACK, SND_PCM_ACCESS_MMAP_INTERLEAVED, kMostDevices);
        return int(ringDevices_.size());
    }
    std::string RingDeviceName(int device) override
    {
        const std::string* name = Pick(ringDevices_, device);
        // An index outside the list gives an empty name.
        return name ? *name : std::string();
    }
    bool RingOpen(int device, int minimumFrames, IDoneSink* sink) override
    {
        const std::string* name = Pick(ringDevices_, device);
        // Opens by the name from the latest ring listing, so RingDeviceCount must come first.
        return name && ring_.Open(*name, minimumFrames, sink);
    }
    void RingClose() override { ring_.Close(); }
    void RingStart() override { ring_.Start(); }
    void RingStop() override { ring_.Stop(); }
    Regions RingLock(int frames) override { return ring_.Lock(frames); }
    void RingUnlock() override { ring_.Unlock(); }
    int RingFramesAhead() override { return ring_.FramesAhead(); }

private:
    std::vector<std::string> outputs_;
    std::vector<std::string> inputs_;
    std::vector<std::string> ringDevices_;
    WaveOut out_;
    WaveIn in_;
    MediaTimer timer_;
    OutputRing ring_;
};

}  // namespace

IBackend& Alsa()
{
    // Built on the first call and kept until the program ends; every caller shares this one
    // backend and its state.
    static AlsaBackend backend;
    return backend;
}

}  // namespace wave
