/*
 * Implements the driver library interface from scripted driver descriptions, recording each call
 * as a text in calls for later checks with Count. Load points loaded at a driver in the drivers
 * vector, and CreateBuffers hands out two halves per buffer from memory it owns until
 * DisposeBuffers. The driver side is played either by the test calling Switch, Message and
 * ChangeRate, or, when threaded, by a thread that Start launches and Stop joins.
 */
#include "FakeLibrary.h"

#include <algorithm>
#include <cstdio>

namespace asio {

int FakeLibrary::Enumerate(char* const* names, long* count)
{
    calls.push_back("Enumerate");
    long n = 0;
    for (const Driver& driver : drivers)
        if (n < kMaxDrivers)
            std::snprintf(names[n++], kNameBytes, "%s", driver.name.c_str());
    *count = n;
    return enumerateResult;
}

int FakeLibrary::Load(const char* name, ChannelInfo* infos, DriverData* data)
{
    calls.push_back(std::string("Load ") + name);
    loaded = nullptr;
    // No break, so with duplicate names the last match wins. loaded points into drivers, so
    // drivers must not grow while a driver is loaded.
    for (const Driver& driver : drivers)
        if (driver.name == name)
            loaded = &driver;
    if (!loaded)
        return kLoadNotPresent;
    // A loadResult below 1 is returned as the failure, though loaded still points at that driver.
    if (loaded->loadResult < 1)
        return loaded->loadResult;
    const Driver& d = *loaded;
    // Inputs come first, then outputs, with numbering restarting for outputs: with 2 inputs and 2
    // outputs, the entries are In 1, In 2, Out 1, Out 2 with channels 0, 1, 0, 1.
    for (int i = 0; i < d.inputs + d.outputs && i < kMaxChannels; ++i) {
        const bool input = i < d.inputs;
        infos[i] = ChannelInfo {};
        infos[i].channel = input ? i : i - d.inputs;
        infos[i].isInput = input;
        infos[i].type = d.type;
        std::snprintf(infos[i].name, sizeof infos[i].name, "%s %ld", input ? "In" : "Out", infos[i].channel + 1);
    }
    data->Set(DriverData::kMinimumSize, d.minimum);
    data->Set(DriverData::kMaximumSize, d.maximum);
    data->Set(DriverData::kPreferredSize, d.preferred);
    data->Set(DriverData::kInputs, d.inputs);
    data->Set(DriverData::kOutputs, d.outputs);
    data->Set(DriverData::kSampleRate, d.rate);
    data->Set(DriverData::kClockCount, int(d.clocks.size()));
    data->Set(DriverData::kDefaultClock, d.defaultClock);
    for (int c = 0; c < int(d.clocks.size()) && c < kMaxClocks; ++c) {
        data->SetClockName(c, d.clocks[std::size_t(c)].c_str());
        // A clock without an entry in rateUnsupported is reported as 0.
        data->SetRateUnsupported(c, c < int(d.rateUnsupported.size()) ? d.rateUnsupported[std::size_t(c)] : 0);
    }
    return d.loadResult;
}

void FakeLibrary::Unload()
{
    calls.push_back("Unload");
    loaded = nullptr;
}

int FakeLibrary::CreateBuffers(BufferInfo* infos, int count, int size, const Callbacks* given, DriverData*)
{
    calls.push_back("CreateBuffers " + std::to_string(count) + " " + std::to_string(size));
    // A scripted createResult takes precedence over the missing-driver answer.
    if (createResult != kOk || !loaded)
        return createResult != kOk ? createResult : kNotPresent;
    frames = size;
    callbacks = given;
    // Eight bytes per frame per half, filled with 0xAB so untouched memory stands out; count 4 and
    // size 256 give 8 blocks of 2048 bytes.
    memory_.assign(std::size_t(count) * 2, std::vector<unsigned char>(std::size_t(size) * 8, 0xAB));
    for (int i = 0; i < count; ++i)
        for (int h = 0; h < 2; ++h)
            infos[i].buffers[h] = memory_[std::size_t(i) * 2 + h].data();
    // Copied after the pointers are filled in, so buffers holds what the caller received.
    buffers.assign(infos, infos + count);
    return kOk;
}

void FakeLibrary::DisposeBuffers()
{
    calls.push_back("DisposeBuffers");
    buffers.clear();
    memory_.clear();
    callbacks = nullptr;
}

int FakeLibrary::Start()
{
    calls.push_back("Start");
    // running mirrors the scripted result; the thread starts only when threaded and no driver
    // thread is already running.
    running = startResult == kOk;
    if (running && threaded && !driver_.joinable()) {
        quit_ = false;
        driver_ = std::thread([this] { Drive(); });
    }
    return startResult;
}

void FakeLibrary::Stop()
{
    // The thread is joined before Stop is recorded and running cleared, so no switch happens after
    // Stop returns.
    if (driver_.joinable()) {
        quit_ = true;
        driver_.join();
    }
    calls.push_back("Stop");
    running = false;
}

void FakeLibrary::Drive()
{
    // Alternates halves 0, 1, 0, and so on. switches counts from 1, so the default resetAfter of
    // -1 never triggers a reset, and any positive value triggers exactly one.
    for (int half = 0; !quit_; half ^= 1) {
        Switch(half);
        if (++switches == resetAfter)
            Message(kResetRequest);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int FakeLibrary::SetClockSource(DriverData* data, int index)
{
    calls.push_back("SetClockSource " + std::to_string(index));
    if (!loaded)
        return kNoClock;
    // An index beyond clockRates falls back to the driver's rate; a rate of 0 is still written
    // into data before the call answers kNoClock.
    const int rate = index < int(loaded->clockRates.size()) ? loaded->clockRates[std::size_t(index)] : loaded->rate;
    data->Set(DriverData::kSampleRate, rate);
    return rate == 0 ? kNoClock : kOk;
}

std::string FakeLibrary::ControlPanel()
{
    calls.push_back("ControlPanel");
    return loaded ? loaded->name + " panel" : "no driver";
}

void FakeLibrary::Switch(int half)
{
    // Does nothing until CreateBuffers has handed out buffers and callbacks.
    if (callbacks && !buffers.empty())
        callbacks->bufferSwitch(half, 0);
}

long FakeLibrary::Message(long selector, long value)
{
    return callbacks ? callbacks->asioMessage(selector, value, nullptr, nullptr) : 0;
}

void FakeLibrary::ChangeRate(double rate)
{
    if (callbacks)
        callbacks->sampleRateDidChange(rate);
}

int FakeLibrary::Count(const std::string& call) const
{
    // Names must match in full, for example "Load Name" or "CreateBuffers 2 256".
    return int(std::count(calls.begin(), calls.end(), call));
}

unsigned char* FakeLibrary::Half(int buffer, int half)
{
    // Indexes the memory from the last CreateBuffers as buffer * 2 + half, so it is only
    // meaningful while those buffers exist.
    return memory_[std::size_t(buffer) * 2 + std::size_t(half)].data();
}

}  // namespace asio
