#pragma once

#include "src/base/IBase.h"

class IAudioEnsemble;

// Told when a port starts and stops its device.
class IAudioPortListener {
public:
    virtual ~IAudioPortListener() = default;
    virtual void AudioStarted() = 0;
    virtual void AudioStopped() = 0;
};

// Port type codes (the registry names are the factory's). Only the silent,
// the wave (sound card) and the ASIO port can be made; asked for type 0,
// the factory makes the type the settings hold.
enum AudioPortType : int {
    kSilentPort = 0,
    kRestoredPort = 0,
    kForgeBoardPort = 1,
    kAudioWerkPort = 2,
    kWavePort = 3,
    kActiveMoviePort = 4,
    kMacAudioPort = 5,
    kNoPort = 6,
    kMacDtdmPort = 7,
    kAsioPort = 8,
    kMacMasPort = 9,
};

// The interface of every audio port of the host. The document owns exactly
// one port; only the device's callback renders blocks, everything here runs
// on the GUI thread.
class IAudioInOut : public virtual IBase {
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    virtual void SetListener(IAudioPortListener* listener) = 0;
    // Hz; 0 or below sets 400.
    virtual void SetControlRate(int rate) = 0;
    virtual int GetControlRate() = 0;
    virtual void SetTempo(float bpm) = 0;
    virtual int GetTempo() = 0;
    virtual void SetExternalSync(int on) = 0;
    virtual int GetExternalSync() = 0;
    virtual int GetMaxUsage() = 0;
    virtual void SetMaxUsage(int percent) = 0;
    virtual int GetFrameIndex() = 0;
    // Engine frames processed since the port was made.
    virtual unsigned GetSamplePosition() = 0;
    virtual int GetPortType() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Nest through the document's suspend counter: only the outermost
    // Suspend pauses the device, only the matching last Resume continues it.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual int GetOutputChannels() = 0;
    virtual int GetInputChannels() = 0;
    virtual void Silence() = 0;
    // Channels count from 1.
    virtual void EnableInputChannel(int channel) = 0;
    virtual void EnableOutputChannel(int channel) = 0;
    virtual void DisableInputChannel(int channel) = 0;
    virtual void DisableOutputChannel(int channel) = 0;
    // Read-and-reset level meters.
    virtual float GetInputPeakLeft() = 0;
    virtual float GetInputPeakRight() = 0;
    virtual float GetOutputPeakLeft() = 0;
    virtual float GetOutputPeakRight() = 0;
    virtual void BeforeOpenDevices() = 0;
    virtual int IsOverloaded() = 0;
    virtual float GetUsage() = 0;
    virtual float GetLevel(int channel) = 0;
    virtual int IsRunning() = 0;
    virtual void SetOption(int option) = 0;
    virtual void ResetUsage() = 0;
    virtual int HasSettingsDialog() = 0;
    virtual void ShowSettingsDialog(int flag) = 0;
    virtual void SaveSettings(int output) = 0;
    virtual int HasRoutingDialog() = 0;
    virtual void ShowRoutingDialog() = 0;
    virtual void AdvanceClock() = 0;
    virtual void Reserved42() = 0;
    virtual void Reserved43() = 0;
    // Moves the song clock to position (MIDI clocks) and the player with it.
    virtual void Locate(int position) = 0;
    virtual void ClockChanged() = 0;
    virtual void Reserved46() = 0;
    virtual int GetCounterA() = 0;
    virtual int GetCounterB() = 0;
    virtual float GetSongPosition() = 0;
    virtual int GetReserved() = 0;
    // The document's rate changed: retune blocks, converters and clock.
    virtual void SampleRateChanged() = 0;
    virtual void Restart() = 0;
    virtual IAudioEnsemble* GetEnsemble() = 0;
};
