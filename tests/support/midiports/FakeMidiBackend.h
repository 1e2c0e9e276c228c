#pragma once

#include "IMidiDispatch.h"
#include "MidiBackend.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// Ports that a test lists, refuses and plays into; everything written to
// them is kept. The test keeps a pointer while the driver owns the object.
class FakeMidiBackend : public midiport::Backend {
public:
    struct Written {
        int lane;
        int output;
        std::vector<std::uint8_t> bytes;
    };

    FakeMidiBackend(std::vector<std::string> inputs, std::vector<std::string> outputs);
    ~FakeMidiBackend() override;

    const std::vector<std::string>& Inputs() const override { return inputs_; }
    const std::vector<std::string>& Outputs() const override { return outputs_; }
    int OpenInput(int index) override;
    int OpenOutput(int index) override;
    int CloseInput(int index) override;
    int CloseOutput(int index) override;
    int Descriptor() const override { return wake_; }
    bool Read(midiport::Packet& packet) override;
    bool Write(int lane, int output, const std::uint8_t* bytes, int count) override;
    bool ServerGone() const override { return serverGone; }
    std::unique_ptr<midiport::Backend> Remake() const override { return std::move(remade); }

    // Scripts: these device indexes refuse to open, or to close (code 5).
    std::set<int> refuseOpenIn, refuseOpenOut, refuseCloseIn, refuseCloseOut;
    // Scripts: the server went away; what Remake hands out (null: no server
    // answers yet).
    bool serverGone = false;
    mutable std::unique_ptr<FakeMidiBackend> remade;
    // Calls that reached the system, as "in 3" or "out 1".
    std::vector<std::string> Opens();

    // Bytes as one packet from an input.
    void Play(int input, std::vector<std::uint8_t> bytes);
    std::vector<Written> Writes();
    // Waits (generously) until at least count writes were made.
    bool WaitWrites(std::size_t count);
    void ClearWrites();

private:
    std::vector<std::string> inputs_, outputs_;
    int wake_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<midiport::Packet> packets_;
    std::vector<Written> writes_;
    std::vector<std::string> opens_;
    std::set<int> openIn_, openOut_;
};

// The document's dispatch as the driver sees it: every call kept.
class DispatchRecorder : public IMidiDispatch {
public:
    struct Call {
        int type, channel, data1, data2;
        bool operator==(const Call&) const = default;
    };
    void DispatchMidi(int type, int channel, int data1, int data2) override;
    std::vector<Call> Calls();
    bool WaitCalls(std::size_t count);

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};
