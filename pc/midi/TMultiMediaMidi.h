#pragma once

#include "EchoedNotes.h"
#include "IMultiMediaMidi.h"
#include "MidiInputParser.h"
#include "OpenPorts.h"
#include "platform/midi/MidiBackend.h"
#include "src/base/TThread.h"
#include "src/midi/TMidiInOut.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

// The driver on the machine's MIDI ports: it opens the stored ports, runs
// the MIDI thread (Through echo first, then dispatch of every short message,
// system-exclusive bytes into the ring) and sends the host's output through
// the output filter. Without a backend it is a driver without devices.
class TMultiMediaMidi : public TMidiInOut, public virtual IMultiMediaMidi {
public:
    static constexpr int kStopWaitMs = 500;
    // MIDI Through echoes every message a player could send (a MIDI cable
    // carries about 3125 a second, a flood of several ports some 10,000, a
    // long period delivers thousands at once). Beyond that a loop nobody
    // could see is bounded, but a message that ends notes always passes.
    static constexpr int kEchoesPerSecond = 32768;
    static constexpr int kEchoBurst = 16384;

    TMultiMediaMidi(IMidiDispatch* document, std::unique_ptr<midiport::Backend> backend);
    ~TMultiMediaMidi() noexcept(false) override;

    int GetKind() override { return 5; }
    void Send(int port, std::uint32_t message) override;
    int IsAvailable() override { return 1; }
    void ShowSettingsDialog() override;
    void SaveSettings() override;
    void Start() override;
    void CloseAll() override;
    void Reopen() override;

    int GetInDeviceCount() override { return DeviceCount(true); }
    TStr GetInDeviceName(int index) override { return DeviceName(true, index); }
    int GetOpenInDeviceCount() override { return open_.Current().inputs.count; }
    TStr GetOpenInDeviceName(int index) override { return OpenDeviceName(true, index); }
    int OpenInDevice(int id) override { return OpenDevice(true, id); }
    int CloseInDevice(int id) override { return CloseDevice(true, id); }
    int GetOutDeviceCount() override { return DeviceCount(false); }
    TStr GetOutDeviceName(int index) override { return DeviceName(false, index); }
    int GetOpenOutDeviceCount() override { return open_.Current().outputs.count; }
    TStr GetOpenOutDeviceName(int index) override { return OpenDeviceName(false, index); }
    int OpenOutDevice(int id) override { return OpenDevice(false, id); }
    int CloseOutDevice(int id) override { return CloseDevice(false, id); }
    int GetInDeviceId(TStr name) override { return DeviceId(true, name); }
    int GetOutDeviceId(TStr name) override { return DeviceId(false, name); }

private:
    class TReceiver;
    // The MIDI thread; its work is the driver's Receive.
    class TMidiThread : public TThread {
    public:
        explicit TMidiThread(TMultiMediaMidi& driver) : driver_(driver) { }

    protected:
        int Run() override { return driver_.Receive(*this); }

    private:
        TMultiMediaMidi& driver_;
    };

    int Receive(TMidiThread& thread);
    void NewParsers();

    void OpenStoredPorts(const char* prefix, bool inputs);
    // Inputs or outputs, by one path for both.
    int DeviceCount(bool inputs);
    TStr DeviceName(bool inputs, int index);
    TStr OpenDeviceName(bool inputs, int index);
    int DeviceId(bool inputs, TStr name);
    int OpenDevice(bool inputs, int id);
    int CloseDevice(bool inputs, int id);
    void PublishWith(TOpenPorts next);
    void Echo(const std::uint8_t* bytes, int count);
    bool EchoAllowed(const std::uint8_t* bytes, int count);
    // A lane of the senders', or -1 when every one is taken.
    int TakeLane();
    void GiveLane(int lane);
    // Ends what MIDI Through left sounding on an output about to close,
    // which no echo reaches any more (GUI thread).
    void ReleaseEchoed(int output);
    std::vector<TStr> OpenNames(bool inputs);
    // The open ports, then those lost with their server.
    std::vector<TStr> WantedNames(bool inputs);
    std::vector<TStr>& LostOf(bool inputs) { return inputs ? lostInputs_ : lostOutputs_; }
    void SaveNames(const char* prefix, bool inputs);

    std::unique_ptr<midiport::Backend> backend_;
    // Those whose server went away, replaced by Reopen.
    std::vector<std::unique_ptr<midiport::Backend>> formerBackends_;
    TMidiThread thread_ {*this};
    TOpenPortsCell open_;
    std::atomic_flag lanes_[midiport::Backend::kLanes - 1] = {};
    std::vector<MidiInputParser> parsers_;
    std::atomic<int> closed_ {0};
    double echoTokens_ = kEchoBurst;
    std::chrono::steady_clock::time_point echoRefilled_ {};
    bool echoDropSaid_ = false;
    TEchoedNotes echoed_;
    // Ports open when their server went away that the server that answers
    // again does not have (yet): they stay stored, so that a start that
    // finds them opens them, until the user opens or closes a port of that
    // name. GUI thread.
    std::vector<TStr> lostInputs_;
    std::vector<TStr> lostOutputs_;
};
