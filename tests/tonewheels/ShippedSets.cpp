/*
 * Finds the tonewheel set files the build lists, reads and loads them, plays one wheel through the
 * engine's core step, and measures a tone's frequency from its phase. setFiles splits a
 * '|'-separated list fixed at build time. loadSet fails the running test when the reader's verdict
 * is not ok. playWheel gives a fresh engine a copy of the set and drives a single voice lane by
 * hand.
 */
#include "ShippedSets.h"

#include <gtest/gtest.h>

#include <complex>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "Q9AudioData.h"
#include "TonewheelFile.h"

namespace shipped {

std::vector<std::string> setFiles()
{
    std::vector<std::string> files;
    std::istringstream list(Q9_TONEWHEEL_SET_FILES);
    for (std::string file; std::getline(list, file, '|');)
        files.push_back(file);
    return files;
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::unique_ptr<TonewheelSet> loadSet(const std::string& path)
{
    auto set = std::make_unique<TonewheelSet>();
    TonewheelFile::Header header;
    EXPECT_EQ(TonewheelFile::readSet(fileBytes(path), header, *set), TonewheelFile::Verdict::ok) << path;
    return set;
}

std::vector<float> playWheel(const TonewheelSet& set, int wheel, float coreRate, int samples)
{
    Q9AudioData engine(nullptr);
    // The engine gets its own copy, so the caller's set is never touched.
    EXPECT_TRUE(engine.installTonewheelSet(std::make_unique<TonewheelSet>(set)));
    EXPECT_TRUE(engine.setHostRate(coreRate));
    engine.beginBlock();
    // Only lane 0 is active. It is fed the wheel's wave and counter, with vibrato and percussion
    // gains 0 and dry gain 1, so the output is that wheel alone.
    engine.tone.activeLast = 0;
    engine.tone.activeWave[0] = engine.waveTable()[wheel];
    engine.tone.activeCounter[0] = set.wheelCounter[wheel];
    engine.tone.activeVibGain[0] = engine.tone.activePercGain[0] = 0.0f;
    engine.tone.activeDryGain[0] = 1.0f;
    engine.tone.arrangeLanes();
    std::vector<float> out(static_cast<std::size_t>(samples));
    for (float& s : out) {
        engine.coreStep();
        s = engine.output.filterState;
    }
    engine.endBlock();
    return out;
}

namespace {

constexpr std::size_t kWindow = 8192;

// Hann-windowed correlation of kWindow samples from start with a complex tone. The phase uses the
// absolute index start+i, so windows at different starts are compared on one clock; x must hold at
// least start + 8192 samples.
std::complex<double> windowedTone(const std::vector<float>& x, std::size_t start, double cyclesPerSample)
{
    std::complex<double> sum = 0.0;
    for (std::size_t i = 0; i < kWindow; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(kWindow));
        sum += x[start + i] * w * std::polar(1.0, -2.0 * std::numbers::pi * cyclesPerSample * double(start + i));
    }
    return sum;
}

}  // namespace

double toneFrequency(const std::vector<float>& x, double sampleRate, double guess)
{
    double f = guess;
    // The gap widens from 256 to 4096 to as far as x allows, so each pass narrows the error before
    // a longer gap could wrap the phase past ±pi. For example, at 24000 Hz an error of 1 Hz turns
    // 2·pi·256/24000 ≈ 0.067 rad over the first gap, and only errors under 24000/512 ≈ 47 Hz avoid
    // wrapping there.
    for (std::size_t gap : {std::size_t(256), std::size_t(4096), x.size() - kWindow}) {
        // Demodulated at f, the tone turns by 2 pi (true - f) per second.
        const double turn =
            std::arg(windowedTone(x, gap, f / sampleRate) * std::conj(windowedTone(x, 0, f / sampleRate)));
        // Converts the phase turn over gap samples back into Hz.
        f += turn * sampleRate / (2.0 * std::numbers::pi * double(gap));
    }
    return f;
}

}  // namespace shipped
