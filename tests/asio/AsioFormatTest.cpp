/*
 * Checks the sample codecs and rate converters the driver streams use. A codec turns a float
 * sample into its type's number, stores that number as bytes limited to full scale and reads bytes
 * back as a float. A converter moves engine frames into or out of one half of driver samples
 * through a TAsioStream, whose at pointer advances over the half and whose phase must be back at 0
 * once the half is done. The last test sends a 1 kHz sine through both directions and measures its
 * level and spurs.
 */
#include "AsioDriver.h"
#include "AsioRateConverter.h"
#include "AsioSampleCodec.h"
#include "SoundAnalysis.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A value stored as the codec writes it: first turned into the codec's number, then stored into
// exactly codec->bytes bytes.
std::vector<unsigned char> Stored(int type, float value)
{
    const TSampleCodec* codec = CodecFor(type);
    std::vector<unsigned char> bytes(std::size_t(codec->bytes));
    codec->store(codec->number(value), bytes.data());
    return bytes;
}

// Copies no more than sizeof(T) bytes; a shorter vector leaves the rest of the zero-initialized T
// at zero.
template <class T> T As(const std::vector<unsigned char>& bytes)
{
    T value {};
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
    return value;
}

// Sign-extends three bytes, lowest first: they fill bits 0 to 23, the shift left by 8 puts bit 23
// in the sign bit and the arithmetic shift right brings it back, so 00 00 80 gives -8388608 and FF
// FF 7F gives 8388607.
std::int32_t Int24(const std::vector<unsigned char>& b)
{
    return std::int32_t((std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16) << 8) >> 8;
}

}  // namespace

TEST(AsioSampleCodec, EveryTypeStoresAndReadsItsScale)
{
    struct Case {
        int type;
        int bytes;
        double scale;  // the stored integer of full scale; 0 for float types
    };
    // Types that keep a narrower sample in four bytes, such as kInt32LSB16, have the narrower
    // width's full scale, here 0x7FFF.
    const Case cases[] = {
        {asio::kInt16LSB, 2, 32767},
        {asio::kInt16MSB, 2, 32767},
        {asio::kInt24LSB, 3, 8388607},
        {asio::kInt24MSB, 3, 8388607},
        {asio::kInt32LSB, 4, 2147483647},
        {asio::kInt32MSB, 4, 2147483647},
        {asio::kFloat32LSB, 4, 0},
        {asio::kFloat64MSB, 8, 0},
        {asio::kInt32LSB16, 4, 0x7FFF},
        {asio::kInt32MSB18, 4, 0x1FFFF},
        {asio::kInt32LSB20, 4, 0x7FFFF},
        {asio::kInt32MSB24, 4, 0x7FFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TSampleCodec* codec = CodecFor(c.type);
        ASSERT_NE(codec, nullptr);
        EXPECT_EQ(codec->bytes, c.bytes);
        EXPECT_EQ(asio::SampleBytes(c.type), c.bytes);
        for (float v : {0.5f, -0.25f, 1.0f, -1.0f}) {
            const std::vector<unsigned char> bytes = Stored(c.type, v);
            const double number = c.bytes == 2 ? As<std::int16_t>(bytes)
                : c.bytes == 3                 ? Int24(bytes)
                : c.scale == 0 && c.bytes == 4 ? As<float>(bytes)
                : c.scale == 0                 ? As<double>(bytes)
                                               : As<std::int32_t>(bytes);
            // Integers are full scale times the value, truncated toward zero: 0.5 at 32767 gives
            // 16383 and -0.25 gives -8191.
            EXPECT_EQ(number, c.scale == 0 ? double(v) : std::trunc(double(v) * c.scale)) << v;
            // Read back within one step of the scale (the read scale is a
            // power of two, the write scale one less).
            EXPECT_NEAR(codec->read(bytes.data()), v, c.scale == 0 ? 0.0 : 2.0 / c.scale) << v;
        }
    }
    for (int unknown : {5, 12, 21, 28, -1})
        EXPECT_EQ(CodecFor(unknown), nullptr) << unknown;
}

TEST(AsioSampleCodec, BlendsBeyondFullScaleAreLimitedNotWrapped)
{
    const TSampleCodec* int16 = CodecFor(asio::kInt16LSB);
    const TSampleCodec* int32 = CodecFor(asio::kInt32LSB);
    const TSampleCodec* int24 = CodecFor(asio::kInt24LSB);
    unsigned char at[4];
    // Limits are symmetric: anything above full scale stores +32767 and anything below stores
    // -32767, never -32768, and never a wrapped value.
    int16->store(32768.3, at);
    EXPECT_EQ(As<std::int16_t>({at, at + 2}), 32767);
    int16->store(-40000.0, at);
    EXPECT_EQ(As<std::int16_t>({at, at + 2}), -32767);
    int32->store(int32->number(1.0f) * 1.0001, at);
    EXPECT_EQ(As<std::int32_t>({at, at + 4}), INT_MAX);
    int32->store(int32->number(-1.0f) * 1.0001, at);
    EXPECT_EQ(As<std::int32_t>({at, at + 4}), -INT_MAX);
    int24->store(9000000.0, at);
    EXPECT_EQ(Int24({at, at + 3}), 8388607);
}

namespace {

// Engine rate over driver rate; only these factors have a converter, so 1.25 gives null.
constexpr float kFactors[] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};
// Driver frames in one buffer half; every factor times 96 is whole, 0.5 giving 48 engine frames
// and 3 giving 288.
constexpr int kSwitchFrames = 96;

// Driver samples of a switch; each engine frame runs one converter call.
struct SwitchRun {
    std::vector<unsigned char> half;
    TAsioStream stream;
};

int EngineFrames(float factor)
{
    return int(factor * kSwitchFrames);
}

}  // namespace

TEST(AsioRateConverter, EachFactorMovesExactlyOneHalfPerSwitch)
{
    for (float factor : kFactors)
        for (int type : {asio::kInt16LSB, asio::kInt24LSB, asio::kFloat32LSB, asio::kFloat64LSB}) {
            SCOPED_TRACE(testing::Message() << "factor " << factor << " type " << type);
            const TRateConverter* converter = RateConverterFor(factor);
            ASSERT_NE(converter, nullptr);
            const TSampleCodec* codec = CodecFor(type);
            std::vector<unsigned char> half(std::size_t(kSwitchFrames * codec->bytes));
            // Pass 0 reads the half into engine frames, pass 1 writes engine frames into it;
            // either way the stream must end exactly at the half's end with phase 0. For factor
            // 0.75, 72 calls cover 96 driver frames.
            for (int pass = 0; pass < 2; ++pass) {
                TAsioStream stream;
                stream.codec = codec;
                stream.at = half.data();
                for (int f = 0; f < EngineFrames(factor); ++f) {
                    if (pass == 0)
                        converter->read(stream);
                    else
                        converter->write(stream, codec->number(0.25f));
                }
                EXPECT_EQ(stream.at - half.data(), std::ptrdiff_t(half.size())) << (pass ? "write" : "read");
                EXPECT_EQ(stream.phase, 0);
            }
        }
    EXPECT_EQ(RateConverterFor(1.25f), nullptr);
}

TEST(AsioRateConverter, FactorTwoRepeatsTheFirstFrameOfEachPair)
{
    const TRateConverter* converter = RateConverterFor(2.0f);
    const TSampleCodec* codec = CodecFor(asio::kFloat32LSB);
    const float samples[] = {0.5f, -0.25f, 0.75f, 0.0f};
    TAsioStream stream;
    stream.codec = codec;
    stream.at = reinterpret_cast<unsigned char*>(const_cast<float*>(samples));
    // At factor 2 two engine frames come from each driver frame, so each pair of reads returns the
    // same sample.
    for (int pair = 0; pair < 4; ++pair) {
        const float first = converter->read(stream);
        EXPECT_EQ(converter->read(stream), first) << pair;
    }
}

namespace {

// A 1 kHz sine at one rate through the converter of the factor, measured
// at the other: level within 0.3 dB, nothing else in the audible band above
// -40 dBc. (Above it the input side's factor 2 holds each sample for two
// frames, which leaves an image at the driver rate less 1 kHz.)
struct ToneResult {
    double gainDb;
    double spurDbc;
};

ToneResult Measure(const std::vector<float>& x, double rate, double amplitude)
{
    // Only the last three quarters of the signal are measured.
    const std::vector<float> tail(x.begin() + std::ptrdiff_t(x.size() / 4), x.end());
    const double level = sound::toneAmplitude(tail, 1000.0, rate);
    const std::vector<double> spectrum = sound::magnitudeSpectrum(tail);
    // The transform length implied by the bin count (bins = length / 2 + 1), giving each bin's
    // width in hertz.
    const std::size_t size = spectrum.size() * 2 - 2;
    const double binHz = rate / double(size);
    double tone = 0.0, spur = 0.0;
    for (std::size_t i = 1; i < spectrum.size(); ++i) {
        const double hz = double(i) * binHz;
        // Bins within six widths of 1 kHz count as the tone; the largest other bin between 30 Hz
        // and 20 kHz is the spur, so the result is the level in dB against the written amplitude
        // and the worst spur in dB below the tone's peak.
        if (std::abs(hz - 1000.0) < 6 * binHz)
            tone = std::max(tone, spectrum[i]);
        else if (hz > 30.0 && hz < 20000.0)
            spur = std::max(spur, spectrum[i]);
    }
    return {20 * std::log10(level / amplitude), 20 * std::log10(spur / tone)};
}

ToneResult ThroughOutput(float factor, int type)
{
    const TRateConverter* converter = RateConverterFor(factor);
    const TSampleCodec* codec = CodecFor(type);
    const double driverRate = 44100.0, engineRate = driverRate * factor, amplitude = 0.5;
    const int switches = 200;
    std::vector<unsigned char> half(std::size_t(kSwitchFrames * codec->bytes));
    std::vector<float> out;
    TAsioStream stream;
    stream.codec = codec;
    long frame = 0;
    for (int s = 0; s < switches; ++s) {
        stream.at = half.data();
        // Each switch starts a fresh half: the pointer back at its start and phase 0, while frame
        // runs on so the sine stays continuous across switches.
        stream.phase = 0;
        for (int f = 0; f < EngineFrames(factor); ++f, ++frame)
            converter->write(
                stream, codec->number(float(amplitude * std::sin(2 * M_PI * 1000.0 * double(frame) / engineRate))));
        // The half is read back as the driver would play it, at the driver rate.
        for (int i = 0; i < kSwitchFrames; ++i)
            out.push_back(codec->read(half.data() + i * codec->bytes));
    }
    return Measure(out, driverRate, amplitude);
}

ToneResult ThroughInput(float factor, int type)
{
    const TRateConverter* converter = RateConverterFor(factor);
    const TSampleCodec* codec = CodecFor(type);
    const double driverRate = 44100.0, engineRate = driverRate * factor, amplitude = 0.5;
    std::vector<unsigned char> half(std::size_t(kSwitchFrames * codec->bytes));
    std::vector<float> in;
    TAsioStream stream;
    stream.codec = codec;
    long sample = 0;
    for (int s = 0; s < 200; ++s) {
        // The half is filled with driver-rate samples, then read out as EngineFrames engine
        // samples, which are measured at the engine rate, 88200 Hz for factor 2.
        for (int i = 0; i < kSwitchFrames; ++i, ++sample)
            codec->store(codec->number(float(amplitude * std::sin(2 * M_PI * 1000.0 * double(sample) / driverRate))),
                half.data() + i * codec->bytes);
        stream.at = half.data();
        stream.phase = 0;
        for (int f = 0; f < EngineFrames(factor); ++f)
            in.push_back(converter->read(stream));
    }
    return Measure(in, engineRate, amplitude);
}

}  // namespace

TEST(AsioRateConverter, AThousandHertzSineKeepsItsLevelWithoutSpurs)
{
    for (float factor : kFactors)
        for (int type : {asio::kInt16LSB, asio::kInt24LSB, asio::kInt32LSB, asio::kFloat32LSB}) {
            SCOPED_TRACE(testing::Message() << "factor " << factor << " type " << type);
            const ToneResult out = ThroughOutput(factor, type);
            EXPECT_NEAR(out.gainDb, 0.0, 0.3) << "output";
            EXPECT_LT(out.spurDbc, -40.0) << "output";
            const ToneResult in = ThroughInput(factor, type);
            EXPECT_NEAR(in.gainDb, 0.0, 0.3) << "input";
            EXPECT_LT(in.spurDbc, -40.0) << "input";
        }
}
