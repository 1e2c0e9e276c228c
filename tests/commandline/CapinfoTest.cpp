// capinfo measuring what our WAV writer writes, in each encoding the tools
// and a recorder use, and a raw capture as ALSA's "file" PCM writes it: the
// left channel's sine is found at its frequency and level, whatever the
// right channel holds.
#include "ProgramRun.h"
#include "TemporaryFolder.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kFrequency = 1234.5;
constexpr double kAmplitude = 0.5;
constexpr double kRightFrequency = 300.0;

enum class Kind { floatWav, pcm16Wav, raw };

struct Case {
    const char* name;
    Kind kind;
    int channels;
    int sampleRate;
};

// Two seconds of the sine on the left, another tone on the right.
std::vector<float> Tones(int channels, int sampleRate)
{
    std::vector<float> interleaved;
    for (int i = 0; i < 2 * sampleRate; ++i) {
        const double t = double(i) / sampleRate;
        interleaved.push_back(float(kAmplitude * std::sin(2.0 * std::numbers::pi * kFrequency * t)));
        if (channels == 2)
            interleaved.push_back(float(0.9 * std::sin(2.0 * std::numbers::pi * kRightFrequency * t)));
    }
    return interleaved;
}

// What ALSA's "file" PCM writes: the samples alone, 16-bit little-endian.
bool WriteRaw(const std::string& path, const std::vector<float>& interleaved)
{
    std::ofstream out(path, std::ios::binary);
    for (float sample : interleaved) {
        const auto value = std::uint16_t(std::int16_t(std::lrint(sample * 32767.0f)));
        const char bytes[2] = {char(value & 0xFF), char(value >> 8)};
        out.write(bytes, 2);
    }
    return bool(out.flush());
}

// The number capinfo printed after `label`; NaN when it printed none.
double Printed(const std::string& out, const std::string& label)
{
    const auto at = out.find(label);
    return at == std::string::npos ? std::nan("") : std::atof(out.c_str() + at + label.size());
}

class Capinfo : public testing::TestWithParam<Case> { };

TEST_P(Capinfo, FindsTheLeftSineAtItsFrequencyAndLevel)
{
    const Case& c = GetParam();
    TemporaryFolder folder("q9-capinfo");
    const std::string path = (folder.path() / "capture").string();
    const std::vector<float> tones = Tones(c.channels, c.sampleRate);
    const bool written = c.kind == Kind::raw
        ? WriteRaw(path, tones)
        : sound::writeWav(path, tones, c.channels, c.sampleRate,
              c.kind == Kind::floatWav ? sound::WavSamples::float32 : sound::WavSamples::pcm16);
    ASSERT_TRUE(written);

    const ProgramRun run = RunProgram(Q9_CAPINFO, "'" + path + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(Printed(run.out, "main frequency: "), kFrequency, 1.0) << run.out;
    const double rmsDb = 20.0 * std::log10(kAmplitude / std::numbers::sqrt2);
    EXPECT_NEAR(Printed(run.out, "level: "), rmsDb, 0.1) << run.out;
    EXPECT_NEAR(Printed(run.out, "dBFS rms, "), 20.0 * std::log10(kAmplitude), 0.1) << run.out;
    EXPECT_NEAR(Printed(run.out, "frames: "), 2.0 * c.sampleRate, 1.0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Encodings, Capinfo,
    testing::Values(Case {"FloatStereoAt48k", Kind::floatWav, 2, 48000},
        Case {"FloatMonoAt44k", Kind::floatWav, 1, 44100}, Case {"Pcm16StereoAt44k", Kind::pcm16Wav, 2, 44100},
        Case {"RawCapture", Kind::raw, 2, 44100}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

std::uint32_t Little(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes.at(at + std::size_t(i)));
    return value;
}

// Float data carries the format chunk with its (empty) extension and the
// fact chunk with its frame count, which readers other than ours look for
// in any WAV file that is not integer PCM; sox warns when they are missing.
TEST(WavHeader, EachEncodingHasTheChunksReadersExpect)
{
    struct Encoding {
        sound::WavSamples samples;
        std::string chunks;  // after "RIFF", its size and "WAVE"
    };
    const int frames = 1000;
    const std::string fmtOfFloat = std::string("fmt \x12\0\0\0\3\0\2\0", 12);
    const std::string fmtOfPcm = std::string("fmt \x10\0\0\0\1\0\2\0", 12);
    for (const auto& [samples, start] :
        {Encoding {sound::WavSamples::float32, fmtOfFloat}, Encoding {sound::WavSamples::pcm16, fmtOfPcm}}) {
        const bool isFloat = samples == sound::WavSamples::float32;
        SCOPED_TRACE(isFloat ? "float" : "16-bit");
        TemporaryFolder folder("q9-wavheader");
        const std::string path = (folder.path() / "tone.wav").string();
        ASSERT_TRUE(sound::writeWav(path, Tones(2, 48000), 2, 48000, samples));
        std::ifstream in(path, std::ios::binary);
        const std::string bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_GT(bytes.size(), 60u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
        EXPECT_EQ(bytes.substr(8, 4), "WAVE");
        EXPECT_EQ(bytes.substr(12, start.size()), start);
        const std::size_t afterFmt = 20 + Little(bytes, 16, 4);
        std::size_t data = afterFmt;
        if (isFloat) {
            EXPECT_EQ(Little(bytes, 36, 2), 0u) << "the extension's size";
            EXPECT_EQ(bytes.substr(afterFmt, 4), "fact");
            EXPECT_EQ(Little(bytes, afterFmt + 8, 4), std::uint32_t(2 * 48000));
            data += 12;
        }
        EXPECT_EQ(bytes.substr(data, 4), "data");
        EXPECT_EQ(Little(bytes, data + 4, 4), bytes.size() - data - 8);

        const auto read = sound::readWav(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->channels, 2);
        EXPECT_EQ(read->sampleRate, 48000);
        EXPECT_EQ(read->frames(), std::size_t(2 * 48000));
        EXPECT_NEAR(read->interleaved[2 * frames], Tones(2, 48000)[2 * frames], 1e-4);

        const ProgramRun sox = RunProgram("sox", "'" + path + "' -n");
        EXPECT_EQ(sox.status, 0) << sox.err;
        EXPECT_EQ(sox.err, "") << "sox warns of nothing";
    }
}

}  // namespace
