/*
 * Builds one TSampleCodec per sample layout from two templates and maps each driver sample type to
 * its codec. Integer codecs read by sign-extending the stored width and scaling by 2^-Shift. They
 * write in two steps: Number scales by Scale and truncates, and Store limits the result to ±Scale
 * before writing the width. Each MSB and LSB pair of types shares one codec. Its 2-, 4- and 8-byte
 * loads and stores copy bytes in the machine's order, and 3-byte values are handled lowest byte
 * first.
 */
#include "AsioSampleCodec.h"

#include "platform/jack/AsioDriver.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

template <class T> T Load(const unsigned char* at)
{
    T value;
    // memcpy lets at have any alignment.
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T> void Put(T value, unsigned char* at)
{
    std::memcpy(at, &value, sizeof value);
}

double Limit(double number, double largest)
{
    // Truncates first, then clamps symmetrically: 40000.7 with largest 32767 gives 32767, and
    // -12.9 gives -12.
    const double whole = std::trunc(number);
    return whole > largest ? largest : whole < -largest ? -largest : whole;
}

// Integers scaled by 2^Shift when read and by Scale when written, in Bytes
// bytes (3: the low three bytes of a 32-bit value).
template <int Bytes, int Shift, std::int32_t Scale> struct Integer {
    static float Read(const unsigned char* at)
    {
        std::int32_t value;
        if constexpr (Bytes == 2) {
            value = Load<std::int16_t>(at);
        } else if constexpr (Bytes == 3) {
            const std::uint32_t bits = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16;
            // Shifting bit 23 up to the top and back sign-extends it; 0x800000 becomes -8388608.
            value = std::int32_t(bits << 8) >> 8;
        } else {
            value = Load<std::int32_t>(at);
        }
        // For Int16, 16384 × 2^-15 reads as 0.5.
        return float(double(value) * std::ldexp(1.0, -Shift));
    }
    // Writing scales by Scale, not 2^Shift: 0.5 × 32767 = 16383.5, which truncates to 16383.
    static double Number(float value) { return std::trunc(double(value) * double(Scale)); }
    static void Store(double number, unsigned char* at)
    {
        // The limit keeps a blend of two full-scale numbers at Scale instead of wrapping;
        // Int32In20 stays within ±0x7FFFF inside its 32-bit word.
        const std::int32_t value = std::int32_t(Limit(number, double(Scale)));
        if constexpr (Bytes == 2) {
            Put(std::int16_t(value), at);
        } else if constexpr (Bytes == 3) {
            // Only the low three bytes are written, lowest first, mirroring Read.
            at[0] = std::uint8_t(value);
            at[1] = std::uint8_t(value >> 8);
            at[2] = std::uint8_t(value >> 16);
        } else {
            Put(value, at);
        }
    }
    // sixteenBit is true only for the 2-byte integer codec.
    static constexpr TSampleCodec kCodec {Bytes, Bytes == 2, Read, Number, Store};
};

template <class T> struct Floating {
    static float Read(const unsigned char* at) { return float(Load<T>(at)); }
    // For float types the number is the engine value itself, and Store converts it to T without
    // limiting it.
    static double Number(float value) { return value; }
    static void Store(double number, unsigned char* at) { Put(T(number), at); }
    static constexpr TSampleCodec kCodec {int(sizeof(T)), false, Read, Number, Store};
};

using Int16 = Integer<2, 15, 32767>;
using Int24 = Integer<3, 23, 8388607>;
using Int32 = Integer<4, 31, 2147483647>;
using Int32In16 = Integer<4, 15, 0x7FFF>;
using Int32In18 = Integer<4, 17, 0x1FFFF>;
using Int32In20 = Integer<4, 19, 0x7FFFF>;
using Int32In24 = Integer<4, 23, 0x7FFFFF>;

}  // namespace

const TSampleCodec* CodecFor(int type)
{
    switch (type) {
    case asio::kInt16MSB:
    case asio::kInt16LSB:
        return &Int16::kCodec;
    case asio::kInt24MSB:
    case asio::kInt24LSB:
        return &Int24::kCodec;
    case asio::kInt32MSB:
    case asio::kInt32LSB:
        return &Int32::kCodec;
    case asio::kFloat32MSB:
    case asio::kFloat32LSB:
        return &Floating<float>::kCodec;
    case asio::kFloat64MSB:
    case asio::kFloat64LSB:
        return &Floating<double>::kCodec;
    case asio::kInt32MSB16:
    case asio::kInt32LSB16:
        return &Int32In16::kCodec;
    case asio::kInt32MSB18:
    case asio::kInt32LSB18:
        return &Int32In18::kCodec;
    case asio::kInt32MSB20:
    case asio::kInt32LSB20:
        return &Int32In20::kCodec;
    case asio::kInt32MSB24:
    case asio::kInt32LSB24:
        return &Int32In24::kCodec;
    default:
        // Any other type gets null.
        return nullptr;
    }
}
