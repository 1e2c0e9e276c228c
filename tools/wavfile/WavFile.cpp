/*
 * Writes WAV files with a header built by hand and reads sound files back through libsndfile. A
 * WavWriter writes a header with zero sizes when it opens the file. Each write appends
 * little-endian samples and adds to a running byte count. close seeks back to the start and
 * rewrites the header with the real sizes, which fits exactly because the header's length depends
 * only on the encoding. The first error is kept in error_; it stops later writes and makes close
 * return false. Both readers share one helper that fills a Sound from an SF_INFO.
 */
#include "WavFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace sound {

namespace {

// Float data has the 18-byte format chunk (its extension empty) and the
// fact chunk with the number of frames that readers expect for any format
// but integer PCM; integer PCM has the plain 16-byte one.
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kIeeeFloat = 3;

// Appends the low 16 bits, low byte first; any higher bits of value are dropped.
void put16(std::string& out, std::uint32_t value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Example for float stereo at 48000 Hz: blockAlign is 8 and the byte rate is 384000. The chunks
// take 26 + 12 + 8 = 46 bytes, so the header is 58 bytes; a PCM header is 44 bytes.
std::string header(WavSamples samples, int channels, int sampleRate, std::uint32_t dataBytes)
{
    const bool isFloat = samples == WavSamples::float32;
    const std::uint32_t sampleBytes = isFloat ? 4 : 2;
    const std::uint32_t blockAlign = sampleBytes * std::uint32_t(channels);
    std::string fmt;
    put16(fmt, isFloat ? kIeeeFloat : kPcm);
    put16(fmt, std::uint32_t(channels));
    put32(fmt, std::uint32_t(sampleRate));
    put32(fmt, std::uint32_t(sampleRate) * blockAlign);
    put16(fmt, blockAlign);
    put16(fmt, sampleBytes * 8);
    if (isFloat)
        put16(fmt, 0);
    std::string chunks = "fmt ";
    put32(chunks, std::uint32_t(fmt.size()));
    chunks += fmt;
    if (isFloat) {
        chunks += "fact";
        put32(chunks, 4);
        // Frame count, e.g. 800 data bytes of float stereo give 100 frames.
        put32(chunks, dataBytes / blockAlign);
    }
    chunks += "data";
    put32(chunks, dataBytes);
    std::string out = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: "WAVE", the chunks and the data.
    put32(out, std::uint32_t(4 + chunks.size()) + dataBytes);
    out += "WAVE";
    return out + chunks;
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int channels, int sampleRate, WavSamples samples)
    : channels_(channels), sampleRate_(sampleRate), samples_(samples)
{
    // file_ stays null here, so write returns false and close returns false because error_ is set.
    if (channels <= 0 || sampleRate <= 0) {
        error_ = "no channels or no sample rate";
        return;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error_ = std::strerror(errno);
        return;
    }
    // The sizes are filled in at the close.
    const std::string start = header(samples_, channels_, sampleRate_, 0);
    if (std::fwrite(start.data(), 1, start.size(), file_) != start.size())
        error_ = std::strerror(errno);
}

WavWriter::~WavWriter()
{
    close();
}

bool WavWriter::write(std::span<const float> interleaved)
{
    if (!file_ || !error_.empty())
        return false;
    // Drops the samples of a trailing partial frame, e.g. 5 stereo samples write 4, and the call
    // still returns true.
    const std::size_t count = interleaved.size() - interleaved.size() % std::size_t(channels_);
    std::string bytes;
    bytes.reserve(count * (samples_ == WavSamples::float32 ? 4 : 2));
    for (std::size_t i = 0; i < count; ++i) {
        if (samples_ == WavSamples::float32) {
            std::uint32_t bits;
            // Copies the float's bits so they can be stored little-endian whatever the host byte
            // order.
            std::memcpy(&bits, &interleaved[i], sizeof bits);
            put32(bytes, bits);
        } else {
            // A sample beyond full scale is held there instead of wrapping
            // round to the other sign.
            const long value = std::lrint(std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f);
            // The mask keeps the two's-complement low 16 bits, e.g. -1.0 gives -32767, stored as
            // 0x8001.
            put16(bytes, std::uint32_t(value) & 0xFFFF);
        }
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        error_ = std::strerror(errno);
        return false;
    }
    dataBytes_ += bytes.size();
    return true;
}

bool WavWriter::close()
{
    // A second close, including the one from the destructor, only reports the earlier outcome.
    if (!file_)
        return error_.empty();
    if (error_.empty()) {
        const std::string complete = header(samples_, channels_, sampleRate_, std::uint32_t(dataBytes_));
        if (std::fseek(file_, 0, SEEK_SET) != 0 ||
            std::fwrite(complete.data(), 1, complete.size(), file_) != complete.size())
            error_ = std::strerror(errno);
    }
    // A failing fclose is recorded only when nothing failed before, so the first error is kept.
    if (std::fclose(file_) != 0 && error_.empty())
        error_ = std::strerror(errno);
    file_ = nullptr;
    return error_.empty();
}
bool writeWav(
    const std::string& path, std::span<const float> interleaved, int channels, int sampleRate, WavSamples samples)
{
    WavWriter writer(path, channels, sampleRate, samples);
    // When write fails, close is skipped and the destructor finishes the header instead.
    return writer.write(interleaved) && writer.close();
}

bool writeWav(const std::string& path, std::span<const float> left, std::span<const float> right, int sampleRate)
{
    if (right.empty())
        return writeWav(path, left, 1, sampleRate);
    if (right.size() != left.size())
        return false;
    std::vector<float> interleaved;
    interleaved.reserve(2 * left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        interleaved.push_back(left[i]);
        interleaved.push_back(right[i]);
    }
    return writeWav(path, interleaved, 2, sampleRate);
}

std::vector<float> Sound::channel(int index) const
{
    std::vector<float> samples;
    samples.reserve(frames());
    // Takes every channels-th sample from index, e.g. index 1 of stereo takes samples 1, 3, 5 and
    // so on.
    for (std::size_t at = std::size_t(index); at < interleaved.size(); at += std::size_t(channels))
        samples.push_back(interleaved[at]);
    return samples;
}

namespace {

std::optional<Sound> read(const std::string& path, SF_INFO info)
{
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return std::nullopt;
    Sound sound;
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    sound.interleaved.resize(std::size_t(info.frames) * std::size_t(info.channels));
    const sf_count_t read = sf_readf_float(file, sound.interleaved.data(), info.frames);
    sf_close(file);
    // A failed read or a file reporting no channels gives nothing.
    if (read < 0 || info.channels <= 0)
        return std::nullopt;
    // Shrinks the buffer to the frames actually read when the file held fewer than it reported.
    sound.interleaved.resize(std::size_t(read) * std::size_t(info.channels));
    return sound;
}

}  // namespace

std::optional<Sound> readWav(const std::string& path)
{
    // A zeroed SF_INFO lets libsndfile take the format, channels and rate from the file's header.
    return read(path, SF_INFO {});
}

std::optional<Sound> readRaw16(const std::string& path, int channels, int sampleRate)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channels;
    // With no header, the caller must supply the rate, channels and encoding.
    info.format = SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
    return read(path, info);
}

}  // namespace sound
