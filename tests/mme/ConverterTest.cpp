/*
 * Checks TSampleConverters, which moves samples between the engine, running at factor times the
 * device rate, and a 16-bit stereo device at 44100 Hz. Write takes one engine frame from the frame
 * state and advances the output pointer by the device frames it completes. Read fills one engine
 * frame from recorded data, either queued on the ring or held between input and inputEnd. Both
 * directions update the peak meters the converter was built with, and Select picks the conversion
 * for a factor.
 */
#include "SampleConverters.h"
#include "SoundAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kDeviceRate = 44100.0;

struct Converters {
    // Input and output peak meters, one per channel, handed to the converter at construction.
    TPeak in[2];
    TPeak out[2];
    TSampleConverters convert {in, out};
    TFrameState state;
};

// Writes the engine samples through the output converter; answers the
// device's left channel as floats in units of 1.0.
std::vector<float> WriteAll(Converters& c, const std::vector<float>& engine, std::vector<std::int16_t>& device)
{
    // At the smallest factor, 0.5, each engine frame becomes two stereo device frames, which is
    // four samples, so this size holds any output plus slack.
    device.assign(engine.size() * 4 + 8, 0);
    c.convert.output = device.data();
    TFramePair& pair = c.state.pairs[0];
    pair.values[0] = 1.0f;
    for (const float& sample : engine) {
        // Both channels point at the same sample, so left and right carry the same signal.
        pair.left = pair.right = const_cast<float*>(&sample);
        c.convert.Write(c.state);
    }
    // Trims the buffer to what Write actually produced, measured by how far the output pointer
    // moved.
    device.resize(std::size_t(c.convert.output - device.data()));
    std::vector<float> left;
    for (std::size_t i = 0; i < device.size(); i += 2)
        left.push_back(float(device[i]) / 32768.0f);
    return left;
}

std::vector<float> Sine(double frequency, double rate, float amplitude, std::size_t count)
{
    std::vector<float> x(count);
    for (std::size_t i = 0; i < count; ++i)
        x[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * frequency * double(i) / rate));
    return x;
}

double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// The strongest component outside a band around the tone, relative to it.
double WorstImage(std::span<const float> x, double tone)
{
    const std::vector<double> spectrum = sound::magnitudeSpectrum(x);
    // A spectrum of N samples has N/2 + 1 bins, so N is 2 * (size - 1). For 16384 samples, each
    // bin is 44100 / 16384, about 2.69 Hz.
    const double binHz = kDeviceRate / double(spectrum.size() * 2 - 2);
    double peak = 0.0;
    double worst = 0.0;
    // Bin 0, the DC term, is skipped; bins within 200 Hz of the tone count as the tone.
    for (std::size_t i = 1; i < spectrum.size(); ++i) {
        const double f = double(i) * binHz;
        if (std::fabs(f - tone) < 200.0)
            peak = std::max(peak, spectrum[i]);
        else
            worst = std::max(worst, spectrum[i]);
    }
    return Db(worst / peak);
}

const float kFactors[] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};

}  // namespace

class EveryFactor : public ::testing::TestWithParam<float> { };
// Named by the factor in hundredths: "Hundredths75" for 0.75.
INSTANTIATE_TEST_SUITE_P(Factors, EveryFactor, ::testing::ValuesIn(kFactors),
    [](const auto& info) { return "Hundredths" + std::to_string(std::lround(info.param * 100.0f)); });

// A 1 kHz tone at the engine's rate leaves at 1 kHz on the device, at its
// level, with images far below it.
TEST_P(EveryFactor, OutputKeepsPitchLevelAndPurity)
{
    const float factor = GetParam();
    Converters c;
    ASSERT_TRUE(c.convert.Select(factor));
    // The engine-side sine runs at the engine rate and holds 32768 * 2 * factor samples, about
    // 65536 device frames' worth.
    const std::vector<float> engine = Sine(1000.0, kDeviceRate * factor, 0.5f, std::size_t(32768 * 2 * factor));
    std::vector<std::int16_t> device;
    std::vector<float> left = WriteAll(c, engine, device);
    ASSERT_GE(left.size(), 32768u);
    // Skips the first 1024 device frames and measures the 16384 after them.
    const std::span<const float> steady(left.data() + 1024, 16384);
    EXPECT_NEAR(sound::peakFrequency(steady, kDeviceRate, 200.0, 10000.0), 1000.0, 1.0);
    EXPECT_NEAR(Db(sound::toneAmplitude(steady, 1000.0, kDeviceRate) / 0.5), 0.0, 0.2);
    // Every other component must lie at least 40 dB below the tone.
    EXPECT_LT(WorstImage(steady, 1000.0), -40.0);
}

TEST_P(EveryFactor, InputKeepsPitchAndLevel)
{
    const float factor = GetParam();
    Converters c;
    ASSERT_TRUE(c.convert.Select(factor));
    const std::vector<float> tone = Sine(1000.0, kDeviceRate, 0.5f, 40000);
    std::vector<std::int16_t> device;
    for (float v : tone) {
        // The right channel carries the negated tone, so a swap or mix of channels would show up
        // in the check below.
        device.push_back(std::int16_t(v * 32767.0f));
        device.push_back(std::int16_t(-v * 32767.0f));
    }
    c.convert.ring.Push(device.data(), device.data() + device.size());
    std::vector<float> engine;
    // 35000 * factor engine frames use fewer than the 40000 queued device frames.
    const std::size_t frames = std::size_t(35000 * factor);
    for (std::size_t i = 0; i < frames; ++i) {
        c.convert.Read(c.state);
        engine.push_back(c.state.pairs[0].values[0]);
        ASSERT_NEAR(c.state.pairs[0].values[1], -c.state.pairs[0].values[0], 1e-3);
    }
    const double rate = kDeviceRate * factor;
    const std::span<const float> steady(engine.data() + 1024, std::size_t(16384 * factor));
    EXPECT_NEAR(sound::peakFrequency(steady, rate, 200.0, 10000.0), 1000.0, 2.0);
    EXPECT_NEAR(Db(sound::toneAmplitude(steady, 1000.0, rate) / 0.5), 0.0, 0.2);
}

// Every block of the port holds whole cycles: 216 or 224 device frames are
// the factor times as many engine frames, in both directions.
TEST_P(EveryFactor, BlocksHoldWholeCycles)
{
    const float factor = GetParam();
    for (int deviceFrames : {216, 224}) {
        Converters c;
        c.convert.Select(factor);
        // For factor 0.75 this is 162 and 168 engine frames; every product here is a whole number.
        const int engineFrames = int(factor * float(deviceFrames));
        for (int block = 0; block < 3; ++block) {
            std::vector<std::int16_t> device;
            WriteAll(c, std::vector<float>(std::size_t(engineFrames), 0.1f), device);
            EXPECT_EQ(int(device.size()) / 2, deviceFrames) << "block " << block;
        }
        std::vector<std::int16_t> recorded(std::size_t(deviceFrames) * 2 * 3 + 2, 100);
        c.convert.ring.Push(recorded.data(), recorded.data() + deviceFrames * 2);
        c.convert.ring.Push(recorded.data() + deviceFrames * 2, recorded.data() + recorded.size());
        // Clearing the current input span makes Read take its data from the ring.
        c.convert.input = c.convert.inputEnd = nullptr;
        for (int f = 0; f < engineFrames; ++f)
            c.convert.Read(c.state);
        // After one block's worth of engine frames, input sits at the end of the first pushed
        // span, so exactly deviceFrames frames were consumed.
        EXPECT_EQ(c.convert.input, recorded.data() + deviceFrames * 2) << deviceFrames;
    }
}

TEST(Converters, ClipTruncateAndTrackPeaks)
{
    // Samples are scaled by 32768, clipped to the 16-bit range and truncated: 0.99999 gives
    // 32767.67, written as 32767, and -0.5/32768 gives -0.5, written as 0.
    struct Case {
        float sample;
        std::int16_t written;
    } cases[] = {{1.5f, 32767}, {-1.5f, -32768}, {0.99999f, 32767}, {-0.5f / 32768.0f, 0}, {0.25f, 8192}};
    for (const Case& k : cases) {
        Converters c;
        c.convert.Select(1.0f);
        std::vector<std::int16_t> device;
        WriteAll(c, {k.sample}, device);
        ASSERT_EQ(device.size(), 2u);
        EXPECT_EQ(device[0], k.written) << k.sample;
        float lowest = 0.0f;
        float highest = 0.0f;
        c.out[0].Take(lowest, highest);
        // The output peak holds the clipped value before truncation, in device units.
        EXPECT_FLOAT_EQ(k.sample < 0 ? lowest : highest, std::clamp(k.sample * 32768.0f, -32768.0f, 32767.0f));
    }
}

TEST(Converters, FullScaleInputIsMinusOne)
{
    Converters c;
    c.convert.Select(1.0f);
    std::int16_t frame[2] = {-32768, 32767};
    c.convert.ring.Push(frame, frame + 2);
    c.convert.Read(c.state);
    // Input divides by 32768, so -32768 reads as exactly -1, and the input peak is kept in those
    // units.
    EXPECT_FLOAT_EQ(c.state.pairs[0].values[0], -1.0f);
    float lowest = 0.0f;
    float highest = 0.0f;
    c.in[0].Take(lowest, highest);
    EXPECT_FLOAT_EQ(lowest, -1.0f);
}

TEST(Converters, AnUnknownFactorKeepsThePreviousPair)
{
    Converters c;
    ASSERT_TRUE(c.convert.Select(2.0f));
    EXPECT_FALSE(c.convert.Select(1.25f));
    EXPECT_EQ(c.convert.Factor(), 2.0f);
    std::vector<std::int16_t> device;
    // At factor 2.0, the 448 engine frames make 224 device frames.
    WriteAll(c, std::vector<float>(448, 0.1f), device);
    EXPECT_EQ(device.size(), 224u * 2);
}

// With nothing recorded queued, the input reads silence, never memory
// behind the last buffer.
TEST(Converters, AnEmptyInputRingReadsSilence)
{
    Converters c;
    c.convert.Select(1.0f);
    c.state.pairs[0].values[0] = 7.0f;
    // An empty ring overwrites the stale 7 with 0.
    c.convert.Read(c.state);
    EXPECT_EQ(c.state.pairs[0].values[0], 0.0f);
}
