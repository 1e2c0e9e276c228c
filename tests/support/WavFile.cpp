/*
 * Writes one or two channels of float samples as a 32-bit IEEE float WAV file, building the RIFF
 * header by hand. Every header number and sample is written little-endian through put16 and put32,
 * and stereo samples are interleaved left then right.
 */
#include "WavFile.h"

#include <bit>
#include <cstdint>
#include <fstream>

namespace sound {

namespace {

void put32(std::ofstream& out, uint32_t v)
{
    // The least significant byte comes first, so 0x11223344 is written as 44 33 22 11.
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(bytes, 4);
}

void put16(std::ofstream& out, uint16_t v)
{
    const char bytes[2] = {char(v), char(v >> 8)};
    out.write(bytes, 2);
}

void putSample(std::ofstream& out, float s)
{
    // The float's bit pattern is written unchanged as a 32-bit integer.
    put32(out, std::bit_cast<uint32_t>(s));
}

}  // namespace

bool writeWav(const std::string& path, std::span<const float> left, std::span<const float> right, int sampleRate)
{
    const bool stereo = !right.empty();
    // Checked before the file is opened, so a length mismatch leaves no file behind.
    if (stereo && right.size() != left.size())
        return false;
    const uint16_t channels = stereo ? 2 : 1;
    // Four bytes per sample per channel; for example, 100 stereo frames give 800 data bytes.
    const uint32_t dataBytes = uint32_t(left.size() * channels * 4);
    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;
    out.write("RIFF", 4);
    // The 36 covers "WAVE", the 24-byte fmt chunk and the 8-byte data chunk header, so 800 data
    // bytes give a RIFF size of 836.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 3);  // IEEE float
    put16(out, channels);
    put32(out, uint32_t(sampleRate));
    put32(out, uint32_t(sampleRate) * channels * 4);
    put16(out, uint16_t(channels * 4));
    put16(out, 32);
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::size_t i = 0; i < left.size(); ++i) {
        putSample(out, left[i]);
        if (stereo)
            putSample(out, right[i]);
    }
    // Reports whether every write succeeded.
    return bool(out);
}

}  // namespace sound
