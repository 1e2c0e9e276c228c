#pragma once

#include "EnsembleParts.h"
#include "IVSTPlug.h"
#include "src/audio/IAudioInOut.h"
#include "src/base/TSharedReal.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class IHost;
class TPortPlugIn;

// The standalone host's document: it owns everything that makes sound (the
// plug-in wrapper, the MIDI driver, one audio port, the MIDI-file player and
// the clock), routes incoming MIDI to the plug-in by manual, switches the
// audio port, keeps the rate factor and the sample rate as observable
// values and saves the last session when it dies.
//
// Built and destroyed on the GUI thread by the application. DispatchMidi
// runs on the MIDI thread, in the audio context (the player) and on the GUI
// thread; the suspend counter and the activity flags are atomic for them.
class KEnsemble : public TShared {
public:
    class TUndo;
    class TUndoList;

    KEnsemble(IHost* owner, KEnsembleParts parts);
    ~KEnsemble() noexcept(false) override;

    // Replaces the plug-in wrapper; true when the new one has a plug-in.
    bool CreatePlugIn();
    IHost* GetOwner() const { return owner_; }
    IVSTPlug* GetPlugIn() const { return plugIn_.load(); }
    IEnsembleMidi* GetMidiDriver() const { return midi_.get(); }
    IAudioInOut* GetAudioPort() const { return port_; }
    IEnsemblePlayer* GetMidiPlayer() const { return player_.get(); }
    IEnsembleClock* GetMidiClock() const { return clock_.get(); }

    void StartAudio();
    // Opens the port's settings dialog and stores its settings, when it has one.
    void ShowAudioSettings(bool flag);
    // Stops and deletes the port and makes, starts and resumes one of type.
    void SwitchAudioPort(int type);
    // The driver's resume call, made once after start-up.
    void ResumeMidi();

    // Suspends of the audio nest: only the outermost suspends the device.
    bool IsSuspended() const { return suspend_.load() > 0; }
    void EnterSuspend() { ++suspend_; }
    void LeaveSuspend() { --suspend_; }

    TSharedReal* GetRateFactor() { return &rateFactor_; }
    TSharedReal* GetSampleRate() { return &sampleRate_; }
    // Sample rate times rate factor.
    float GetEffectiveRate() const;
    // The integer part of factor times the sample rate, as "%d".
    TStr FormatRate(float factor) const;

    // type: the status byte's bits 4-6 (7 system), channel its low nibble.
    void DispatchMidi(int type, int channel, int data1, int data2);
    // A port below 0 dispatches the message as if received; otherwise the
    // driver sends it to that output port (0 all).
    void SendControlChange(int port, int channel, int controller, int value);
    void SendProgramChange(int port, int channel, int program);
    void SendPitchBend(int port, int channel, int lsb, int msb);
    void SendNoteOn(int port, int channel, int note, int velocity);
    void SendNoteOff(int port, int channel, int note, int velocity);
    void SendPolyPressure(int port, int channel, int note, int pressure);
    void SendChannelPressure(int port, int channel, int pressure);
    void SendShortMessage(int port, std::uint32_t message);
    // A computer-keyboard note: out to every MIDI output and into the plug-in
    // on the upper manual; velocity 0 releases it.
    void PlayNote(int note, int velocity);
    // The driver marks each successful send; reading clears the mark.
    void NoteMidiOutActivity() { midiOut_.store(1); }
    int TakeMidiOutActivity() { return midiOut_.exchange(0); }
    int TakeMidiInActivity() { return midiIn_.exchange(0); }

    void ResetUndo();
    void RecordUndo(int kind, void* data, int value);
    TUndoList& Undo() { return *undo_; }

private:
    class PlugSide;
    class PortSide;
    class RateReceiver;

    void Send(int port, int type, int status, int channel, int data1, int data2);
    // A system message for the clock, at the sample position of the port of
    // the moment (MIDI thread).
    void FeedClock(int channel, int data1, int data2);
    // The clock reads no port until the next UseClockPort; waits for a
    // reading under way (GUI thread).
    void ReleaseClockPort();
    void UseClockPort() { clockPort_.store(port_); }
    void Build();
    void SaveLastSession();
    int Unchanged() { return 1; }

    IHost* owner_;
    KEnsembleParts parts_;
    // Read by the MIDI thread's dispatch, which counts itself in dispatching_
    // so that a plug-in being replaced is deleted only once it has left.
    std::atomic<IVSTPlug*> plugIn_ {nullptr};
    std::atomic<int> dispatching_ {0};
    std::unique_ptr<IEnsembleMidi> midi_;
    std::unique_ptr<IEnsemblePlayer> player_;
    std::unique_ptr<IEnsembleClock> clock_;
    TSharedReal rateFactor_;
    TSharedReal sampleRate_;
    IAudioInOut* port_ = nullptr;
    // The port the clock's messages read, apart from port_: the MIDI thread
    // may be reading it while the GUI thread switches the port.
    std::atomic<IAudioInOut*> clockPort_ {nullptr};
    std::atomic<int> clockReaders_ {0};
    std::unique_ptr<TUndoList> undo_;
    std::atomic<int> suspend_ {0};
    std::atomic<int> midiOut_ {0};
    std::atomic<int> midiIn_ {0};
    std::unique_ptr<PlugSide> plugSide_;
    std::unique_ptr<TPortPlugIn> plugForPorts_;  // the plug-in as the ports drive it
    std::unique_ptr<PortSide> portSide_;
};
