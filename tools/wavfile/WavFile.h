#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

// WAV files: the tools write what they play with the header every reader
// takes for its encoding, the tests and capinfo read it back through
// libsndfile, which reads whatever encoding a WAV file holds.
namespace sound {

enum class WavSamples { float32, pcm16 };

// A WAV file written as it is played, a block at a time; the header is
// complete once it is closed.
class WavWriter {
public:
    WavWriter(const std::string& path, int channels, int sampleRate, WavSamples samples = WavSamples::float32);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Why the file could not be opened or written.
    const std::string& error() const { return error_; }
    // Interleaved frames; false when not all of them were written.
    bool write(std::span<const float> interleaved);
    // Completes the file; false when it or a write before failed.
    bool close();

private:
    std::FILE* file_ = nullptr;
    int channels_;
    int sampleRate_;
    WavSamples samples_;
    std::size_t dataBytes_ = 0;
    std::string error_;
};

// The whole of an interleaved sound of `channels` channels; false when the
// file cannot be written.
bool writeWav(const std::string& path, std::span<const float> interleaved, int channels, int sampleRate,
    WavSamples samples = WavSamples::float32);
// One channel, or two when `right` is not empty (then as long as `left`).
bool writeWav(const std::string& path, std::span<const float> left, std::span<const float> right, int sampleRate);

struct Sound {
    std::vector<float> interleaved;
    int channels = 0;
    int sampleRate = 0;

    std::size_t frames() const { return channels > 0 ? interleaved.size() / std::size_t(channels) : 0; }
    std::vector<float> channel(int index) const;
};

// A WAV file (or another kind libsndfile knows by its header), its samples
// as floats within [-1, 1] for integer encodings; nothing when it cannot be
// read.
std::optional<Sound> readWav(const std::string& path);
// A capture without a header: 16-bit little-endian samples, interleaved.
std::optional<Sound> readRaw16(const std::string& path, int channels, int sampleRate);

}  // namespace sound
