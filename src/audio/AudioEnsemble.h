#pragma once

class IAudioInOut;

// What an audio port drives in the plug-in wrapper, in the order of one
// block: the frame of the events queued next, the events, the audio.
class IAudioPlugIn {
public:
    virtual ~IAudioPlugIn() = default;
    // Events queued from now on carry at least this frame of the block.
    virtual void SetEventFrame(int frame) = 0;
    // Hands the events queued since the last block to the plug-in.
    virtual void FlushEvents() = 0;
    // The plug-in adds its output into the given (cleared) outputs.
    virtual void Process(float** inputs, float** outputs, int frames) = 0;
    virtual void EndBlock() = 0;
    virtual void SetSampleRate(float rate) = 0;
    // effMainsChanged 0 and 1.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

// The MIDI-file player as the audio block drives it: the block asks, frame by
// frame, whether its next event is due on the port's clock (in MIDI clocks).
class IAudioSongPlayer {
public:
    virtual ~IAudioSongPlayer() = default;
    // Once per block, playing or not: the player takes up the requests the GUI
    // made (load, stop, locate) here, so none meets a tick half way.
    virtual void BeginBlock() = 0;
    // Doubles: a long song's clock count outgrows a float's resolution.
    virtual double NextEventTime() = 0;
    // Emits the events that are due; may retune the port's tempo.
    virtual void Tick() = 0;
    virtual void Stop() = 0;
    virtual void Locate(int position) = 0;
};

// The time-info object that answers the plug-in's time queries.
class IAudioTimeInfo {
public:
    virtual ~IAudioTimeInfo() = default;
    virtual void SetSampleRate(float rate) = 0;
};

// What an audio port needs of the document that owns it.
class IAudioEnsemble {
public:
    virtual ~IAudioEnsemble() = default;
    // Null when no plug-in is loaded.
    virtual IAudioPlugIn* GetPlugIn() = 0;
    virtual IAudioSongPlayer* GetMidiPlayer() = 0;
    virtual IAudioTimeInfo* GetMidiClock() = 0;
    // The host's flag: the audio block drives the player only while it is set.
    virtual int IsMidiFilePlaying() = 0;

    // The suspend counter: suspends of the audio nest.
    virtual bool IsSuspended() = 0;
    virtual void EnterSuspend() = 0;
    virtual void LeaveSuspend() = 0;

    // The sample-rate value: the engine's rate in Hz as the ports set it.
    virtual float GetSampleRate() = 0;
    // Stores the rate and notifies the value's subscribers.
    virtual void SetSampleRate(float rate) = 0;
    // Notifies the subscribers of the sample-rate value without a change.
    virtual void NotifySampleRate() = 0;
    // Sample rate times rate factor: the frames per second the engine runs.
    virtual float GetEffectiveRate() = 0;
    // From Connect on, every change of the rate factor calls the port's
    // SampleRateChanged, until Disconnect.
    virtual void ConnectRateFactor(IAudioInOut* port) = 0;
    virtual void DisconnectRateFactor(IAudioInOut* port) = 0;
    // The port's driver loaded again on a server that had gone away: what
    // else the document had on that server (its MIDI ports) opens again.
    virtual void ServerReturned() = 0;
};
