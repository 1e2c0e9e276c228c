#pragma once

#include "AsioDriver.h"
#include "JackCycle.h"
#include "JackNotifier.h"

#include <jack/jack.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace asio {

// The driver functions on JACK: every JACK server that answers is a driver
// "JACK <server>"; loading one opens the client "standhost" on it (never
// starting a server), its physical capture and playback ports are the
// driver's inputs and outputs (Float32LSB), its period the preferred and
// largest buffer size, its rate the one clock "Internal".
class JackLibrary : public ILibrary {
public:
    JackLibrary() = default;
    ~JackLibrary() override;

    // Servers to look for besides "default", separated by blanks or commas.
    void SetServers(const std::string& names);

    int Enumerate(char* const* names, long* count) override;
    int Load(const char* name, ChannelInfo* infos, DriverData* data) override;
    void Unload() override;
    int CreateBuffers(BufferInfo* infos, int count, int frames, const Callbacks* callbacks, DriverData* data) override;
    void DisposeBuffers() override;
    int Start() override;
    void Stop() override;
    void OutputReady() override { }
    int SetClockSource(DriverData* data, int index) override;
    std::string ControlPanel() override;
    bool ServerGone() const override { return gone_.load(); }

private:
    static int Process(jack_nframes_t frames, void* self);
    static int BufferSizeChanged(jack_nframes_t frames, void* self);
    static int RateChanged(jack_nframes_t rate, void* self);
    static void ShutDown(void* self);
    void Deactivate();
    void KeepConnections();

    std::vector<std::string> servers_;
    std::string server_;
    jack_client_t* client_ = nullptr;
    std::unique_ptr<JackNotifier> notifier_;
    std::vector<std::string> capture_;
    std::vector<std::string> playback_;
    std::vector<jack_port_t*> ports_;
    // By our port's short name: the other clients' ports it was connected
    // to on the server keptServer_ when it was last active.
    std::map<std::string, std::vector<std::string>> kept_;
    std::string keptServer_;
    std::vector<BufferInfo> infos_;
    std::vector<float*> cyclePorts_;
    JackCycle cycle_;
    bool active_ = false;
    // Set by the first notification after loading: the rate JACK runs at,
    // so that a rate callback at activation does not count as a change.
    std::atomic<unsigned> rate_ {0};
    std::atomic<unsigned> period_ {0};
    // Set when the server shuts the client down, or leaves a call that waits
    // for its answer unanswered (jackcall::Answer).
    std::atomic<bool> gone_ {false};
};

// The JACK library that Library() answers when no test has set its own.
JackLibrary& Jack();

}  // namespace asio
