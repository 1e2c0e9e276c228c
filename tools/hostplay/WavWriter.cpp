/*
 * Writes a RIFF WAVE file for two-channel 32-bit IEEE float audio: a 44-byte header (RIFF size, a
 * 16-byte format chunk, the data chunk's size), then every sample's bits. put32 and put16 emit the
 * low byte first by shifting, so the file is little-endian whatever the host's byte order.
 */
#include "WavWriter.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

void put32(std::ofstream& out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
        static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

void put16(std::ofstream& out, std::uint16_t value)
{
    const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

}  // namespace

bool WriteStereoWav(const std::string& path, const std::vector<float>& interleaved, int sampleRate)
{
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * sizeof(float));
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: "WAVE" (4) + format chunk (24) + data
    // header (8) = 36, so 1000 stereo frames (8000 data bytes) give 8036.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 3);  // IEEE float
    put16(out, 2);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Byte rate is rate × 2 channels × 4 bytes, e.g. 44100 Hz gives 352800; the block align below
    // is 8 bytes per frame.
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2 * sizeof(float));
    put16(out, 2 * sizeof(float));
    put16(out, 32);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float sample : interleaved) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof bits);
        put32(out, bits);
    }
    // Success is read only from the stream state after the flush; a file that failed to open
    // leaves the stream failed, so that also gives false.
    return static_cast<bool>(out.flush());
}
