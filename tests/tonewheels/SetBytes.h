#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Where the fields of a tonewheel-set file lie, for tests that make files
// of their own out of a shipped one (the body starts after the 48-byte
// header).
namespace setbytes {

constexpr std::size_t kId = 8;
constexpr std::size_t kName = 12;
constexpr std::size_t kKind = 44;
constexpr std::size_t kBody = 48;
constexpr std::size_t kDataSize = kBody + 0;
constexpr std::size_t kTones = kBody + 8;
constexpr std::size_t kExtraCount = kBody + 12;
constexpr std::size_t kManualWheels = kBody + 16;
constexpr std::size_t kPedalWheels = kBody + 4624;
constexpr std::size_t kWheelCounters = kBody + 7696;
constexpr std::size_t kManualLevels = kBody + 8060;
constexpr std::size_t kPedalLevels = kBody + 12668;
constexpr std::size_t kWheelLoads = kBody + 15740;
constexpr std::size_t kDrawbarSteps = kBody + 16104;
constexpr std::size_t kRotorTable = kBody + 16140;
constexpr std::size_t kExtraWords = kBody + 16844;  // where reserved words go
constexpr std::size_t kReload24k = kBody + 16844;
constexpr std::size_t kReload22k = kBody + 16892;
constexpr std::size_t kWaves24k = kBody + 16940;
constexpr std::size_t kWaves22k = kBody + 17304;
constexpr std::size_t kSamples = kBody + 17668;

using Bytes = std::vector<uint8_t>;

inline int32_t getInt(const Bytes& b, std::size_t at)
{
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);  // a little-endian machine, as the files
    return v;
}
inline void putInt(Bytes& b, std::size_t at, int32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}
inline void putFloat(Bytes& b, std::size_t at, float v)
{
    putInt(b, at, std::bit_cast<int32_t>(v));
}

// A copy of `bytes` with another set id and name.
inline Bytes renamed(Bytes bytes, int32_t id, const std::string& name)
{
    putInt(bytes, kId, id);
    std::memset(bytes.data() + kName, 0, 32);
    std::memcpy(bytes.data() + kName, name.data(), std::min<std::size_t>(name.size(), 32));
    return bytes;
}

}  // namespace setbytes
