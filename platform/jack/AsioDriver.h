#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// The driver-access library of the ASIO port: ten functions that list the
// drivers, load one, make its double buffers with the port's callbacks, run
// it and stop it. The records follow the ASIO standard's shape; the library
// behind them is JACK here, or a scripted fake in tests.
namespace asio {

// Sample type codes; the MSB variants are handled in the machine's order too.
enum SampleType : int {
    kInt16MSB = 0,
    kInt24MSB = 1,
    kInt32MSB = 2,
    kFloat32MSB = 3,
    kFloat64MSB = 4,
    kInt32MSB16 = 8,
    kInt32MSB18 = 9,
    kInt32MSB20 = 10,
    kInt32MSB24 = 11,
    kInt16LSB = 16,
    kInt24LSB = 17,
    kInt32LSB = 18,
    kFloat32LSB = 19,
    kFloat64LSB = 20,
    kInt32LSB16 = 24,
    kInt32LSB18 = 25,
    kInt32LSB20 = 26,
    kInt32LSB24 = 27,
};

// Results.
constexpr int kOk = 0;
constexpr int kNotPresent = -1000;
constexpr int kInvalidMode = -997;
constexpr int kNoClock = -995;
constexpr int kLoadNotPresent = -6;
constexpr int kLoadInUse = -5;

// Message selectors of the callback.
constexpr long kSelectorSupported = 1;
constexpr long kEngineVersion = 2;
constexpr long kResetRequest = 3;
constexpr long kBufferSizeChange = 4;
constexpr long kLatenciesChanged = 6;

constexpr int kMaxDrivers = 32;
constexpr int kNameBytes = 80;
constexpr int kMaxInputs = 64;
constexpr int kMaxOutputs = 64;
constexpr int kMaxChannels = 128;
constexpr int kMaxClocks = 32;

struct ChannelInfo {
    long channel;
    int isInput;
    int isActive;
    long channelGroup;
    int type;
    char name[32];
};

struct BufferInfo {
    int isInput;
    long channelNum;
    void* buffers[2];
};

struct Callbacks {
    void (*bufferSwitch)(long index, int directProcess);
    void (*sampleRateDidChange)(double rate);
    long (*asioMessage)(long selector, long value, void* message, double* opt);
    void* bufferSwitchTimeInfo;
};

// The loaded driver's description: a 3048-byte record of which the port uses
// the fields at the offsets below (32-bit ints in the machine's order).
class DriverData {
public:
    static constexpr int kBytes = 3048;
    static constexpr int kMinimumSize = 124;
    static constexpr int kMaximumSize = 128;
    static constexpr int kPreferredSize = 132;
    static constexpr int kGranularity = 136;
    static constexpr int kInputs = 140;
    static constexpr int kOutputs = 144;
    static constexpr int kSampleRate = 156;
    static constexpr int kClockCount = 160;
    static constexpr int kDefaultClock = 164;
    static constexpr int kRateUnsupported = 424;
    static constexpr int kClockNames = 488;

    int Get(int offset) const
    {
        std::int32_t value;
        std::memcpy(&value, bytes_ + offset, sizeof value);
        return value;
    }
    void Set(int offset, int value)
    {
        const std::int32_t stored = value;
        std::memcpy(bytes_ + offset, &stored, sizeof stored);
    }
    // Zeroes every field from the minimum size on.
    void ClearFields() { std::memset(bytes_ + kMinimumSize, 0, kBytes - kMinimumSize); }
    int RateUnsupported(int clock) const
    {
        std::int16_t flag;
        std::memcpy(&flag, bytes_ + kRateUnsupported + 2 * clock, sizeof flag);
        return flag;
    }
    void SetRateUnsupported(int clock, int flag)
    {
        const std::int16_t stored = std::int16_t(flag);
        std::memcpy(bytes_ + kRateUnsupported + 2 * clock, &stored, sizeof stored);
    }
    const char* ClockName(int clock) const
    {
        return reinterpret_cast<const char*>(bytes_ + kClockNames + kNameBytes * clock);
    }
    void SetClockName(int clock, const char* name)
    {
        char* field = reinterpret_cast<char*>(bytes_ + kClockNames + kNameBytes * clock);
        std::strncpy(field, name, kNameBytes - 1);
        field[kNameBytes - 1] = 0;
    }

private:
    unsigned char bytes_[kBytes] = {};
};
static_assert(DriverData::kClockNames + kNameBytes * kMaxClocks == DriverData::kBytes);

// The ten functions, in the order of use: enumerate, load, create buffers,
// start, (callbacks on the driver's threads), stop, dispose, unload.
class ILibrary {
public:
    virtual ~ILibrary() = default;
    // Writes up to 32 zero-terminated names into the caller's 80-byte
    // buffers and their number; 1 on success.
    virtual int Enumerate(char* const* names, long* count) = 0;
    // 2: loaded, wants OutputReady; 1 (or above): loaded; -6 no hardware,
    // -5 in use, other values below 1 failure.
    virtual int Load(const char* name, ChannelInfo* infos, DriverData* data) = 0;
    virtual void Unload() = 0;
    virtual int CreateBuffers(
        BufferInfo* infos, int count, int frames, const Callbacks* callbacks, DriverData* data) = 0;
    virtual void DisposeBuffers() = 0;
    virtual int Start() = 0;
    virtual void Stop() = 0;
    virtual void OutputReady() = 0;
    virtual int SetClockSource(DriverData* data, int index) = 0;
    // What the driver's own panel shows, for the caller to present.
    virtual std::string ControlPanel() = 0;
    // Whether the driver's server went away since the last successful load:
    // loading again is then worth trying until the server answers.
    virtual bool ServerGone() const { return false; }
};

// The library in use: JACK unless a test has set its own.
ILibrary& Library();
// Null restores JACK.
void UseLibrary(ILibrary* library);

// Bytes of one sample of the type; 0 for codes the port does not handle.
int SampleBytes(int type);

}  // namespace asio
