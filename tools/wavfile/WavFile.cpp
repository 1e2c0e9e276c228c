#include "WavFile.h"

#include <sndfile.h>

namespace sound {

WavWriter::WavWriter(const std::string& path, int channels, int sampleRate, WavSamples samples) : channels_(channels)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (samples == WavSamples::float32 ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file_) {
        error_ = sf_strerror(nullptr);
        return;
    }
    // A sample beyond full scale is held there instead of wrapping round to
    // the other sign.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

WavWriter::~WavWriter()
{
    close();
}

bool WavWriter::write(std::span<const float> interleaved)
{
    if (!file_)
        return false;
    const sf_count_t frames = sf_count_t(interleaved.size() / std::size_t(channels_));
    if (sf_writef_float(file_, interleaved.data(), frames) == frames)
        return true;
    if (error_.empty())
        error_ = sf_strerror(file_);
    return false;
}

bool WavWriter::close()
{
    if (!file_)
        return error_.empty();
    if (sf_close(file_) != 0 && error_.empty())
        error_ = "the file could not be completed";
    file_ = nullptr;
    return error_.empty();
}

bool writeWav(
    const std::string& path, std::span<const float> interleaved, int channels, int sampleRate, WavSamples samples)
{
    WavWriter writer(path, channels, sampleRate, samples);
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
    if (read < 0 || info.channels <= 0)
        return std::nullopt;
    sound.interleaved.resize(std::size_t(read) * std::size_t(info.channels));
    return sound;
}

}  // namespace

std::optional<Sound> readWav(const std::string& path)
{
    return read(path, SF_INFO {});
}

std::optional<Sound> readRaw16(const std::string& path, int channels, int sampleRate)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
    return read(path, info);
}

}  // namespace sound
