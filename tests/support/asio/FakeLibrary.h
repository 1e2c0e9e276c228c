#pragma once

#include "AsioDriver.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace asio {

// A driver library whose every answer is scripted, for the port's tests,
// which run it without a sound server. The caller's thread plays the
// driver: Switch runs one buffer switch, Message and ChangeRate the driver's
// other callbacks. Every function call is recorded by name.
class FakeLibrary : public ILibrary {
public:
    FakeLibrary() = default;
    ~FakeLibrary() override { Stop(); }
    FakeLibrary(const FakeLibrary&) = delete;
    FakeLibrary& operator=(const FakeLibrary&) = delete;

    struct Driver {
        std::string name;
        int loadResult = 1;
        int inputs = 2;
        int outputs = 2;
        int type = kFloat32LSB;
        int minimum = 32;
        int maximum = 1024;
        int preferred = 256;
        int rate = 44100;
        std::vector<std::string> clocks {"Internal"};
        std::vector<int> rateUnsupported {};
        int defaultClock = 0;
        // Per clock: the rate it gives (0: none, the driver answers no clock).
        std::vector<int> clockRates {};
    };

    std::vector<Driver> drivers;
    int enumerateResult = 1;
    int createResult = kOk;
    int startResult = kOk;
    bool serverGone = false;
    std::vector<std::string> calls;
    // With a driver thread, Start runs a switch about every millisecond on
    // a thread of its own until Stop, which waits for it as a driver does;
    // after resetAfter switches that thread asks for a reset.
    bool threaded = false;
    std::atomic<int> resetAfter {-1};
    std::atomic<int> switches {0};

    // The buffers handed out by the last CreateBuffers, as requested.
    std::vector<BufferInfo> buffers;
    int frames = 0;
    const Callbacks* callbacks = nullptr;
    const Driver* loaded = nullptr;
    bool running = false;

    int Enumerate(char* const* names, long* count) override;
    int Load(const char* name, ChannelInfo* infos, DriverData* data) override;
    void Unload() override;
    int CreateBuffers(BufferInfo* infos, int count, int frames, const Callbacks* callbacks, DriverData* data) override;
    void DisposeBuffers() override;
    int Start() override;
    void Stop() override;
    void OutputReady() override { calls.push_back("OutputReady"); }
    int SetClockSource(DriverData* data, int index) override;
    std::string ControlPanel() override;
    bool ServerGone() const override { return serverGone; }

    // The driver's side: one switch of the given half, if buffers exist.
    void Switch(int half);
    long Message(long selector, long value = 0);
    void ChangeRate(double rate);
    // How often a call of that name was made.
    int Count(const std::string& call) const;
    // Buffer i's half as the driver's channel type stores it.
    unsigned char* Half(int buffer, int half);

private:
    void Drive();

    std::vector<std::vector<unsigned char>> memory_;
    std::atomic<bool> quit_ {false};
    std::thread driver_;
};

}  // namespace asio
