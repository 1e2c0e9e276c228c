#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// What the sound-card port needs of a sound system: 16-bit stereo wave
// output and input at 44100 Hz on queued headers, a periodic timer, and a
// looping output ring that is locked and unlocked span by span. The ALSA
// backend is the real one; tests bring a device of their own on a virtual
// clock.
namespace wave {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

// One buffer handed to a device. done is set by the device once the buffer
// has been played past its end (output) or filled (input), and by a reset.
struct Header {
    std::int16_t* data = nullptr;
    int frames = 0;
    std::atomic<int> done {1};
};

// Told on the device's own thread; must not block.
class IDoneSink {
public:
    virtual ~IDoneSink() = default;
    virtual void HeaderDone() = 0;
    // The device went away (its sound server ended, its card was pulled):
    // its side has stopped and takes no more buffers until it is opened
    // again. why is a static text, told once.
    virtual void Gone([[maybe_unused]] const char* why) { }
};

// The spans of one lock of the output ring: the second is null unless the
// span wraps around the end of the ring.
struct Regions {
    std::int16_t* first = nullptr;
    int firstFrames = 0;
    std::int16_t* second = nullptr;
    int secondFrames = 0;
};

// The ring's loader: what was missing when it could not be loaded.
enum class RingLoad { Loaded, NoSoundSystem, NoLibrary, Incomplete };

class IBackend {
public:
    virtual ~IBackend() = default;

    // Devices that take 16-bit stereo at exactly 44100 Hz, by name.
    virtual std::vector<std::string> OutputDevices() = 0;
    virtual std::vector<std::string> InputDevices() = 0;

    // Every call is safe on a closed device. Open answers false on any
    // failure, leaving the device closed.
    virtual bool OpenOutput(int device, IDoneSink* sink) = 0;
    virtual void WriteOutput(Header* header) = 0;
    // Holds queued headers back until RestartOutput.
    virtual void PauseOutput() = 0;
    virtual void RestartOutput() = 0;
    // Drops what is queued; every queued header is done afterwards.
    virtual void ResetOutput() = 0;
    virtual void CloseOutput() = 0;

    virtual bool OpenInput(int device, IDoneSink* sink) = 0;
    virtual void AddInput(Header* header) = 0;
    virtual void StartInput() = 0;
    virtual void ResetInput() = 0;
    virtual void CloseInput() = 0;

    // Calls tick(context) every period on a thread of its own until
    // StopTimer, which returns once no tick runs any more.
    virtual bool StartTimer(int milliseconds, void (*tick)(void*), void* context) = 0;
    virtual void StopTimer() = 0;
    // From inside a tick: the timer's thread asks for real-time priority.
    virtual void RaiseTimerPriority() = 0;

    virtual RingLoad LoadRing() = 0;
    virtual int RingDeviceCount() = 0;
    // Empty: not listed.
    virtual std::string RingDeviceName(int device) = 0;
    // The ring holds at least minimumFrames, a multiple of 8 frames, so that
    // spans of whole 8-frame groups never split at the wrap. The sink hears
    // (on the timer's thread) when the ring's device goes away.
    virtual bool RingOpen(int device, int minimumFrames, IDoneSink* sink) = 0;
    virtual void RingClose() = 0;
    virtual void RingStart() = 0;
    virtual void RingStop() = 0;
    // The next frames after what was written last, zeroed where nothing has
    // been written since they last played.
    virtual Regions RingLock(int frames) = 0;
    virtual void RingUnlock() = 0;
    // Frames written but not yet played.
    virtual int RingFramesAhead() = 0;
};

// The process's ALSA backend.
IBackend& Alsa();

}  // namespace wave
