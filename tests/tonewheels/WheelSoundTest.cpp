// What our shipped tonewheel sets sound like through the engine: every wheel
// at its model pitch at both core rates, nothing folded back below either
// Nyquist frequency, and the treble not dulled by the core low-pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ShippedSets.h"
#include "SoundAnalysis.h"
#include "WheelModel.h"

namespace {

constexpr float kCoreRates[] = {22050.0f, 24000.0f};

class ShippedSetTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { set = shipped::loadSet(GetParam()); }
    std::unique_ptr<TonewheelSet> set;
};

std::string setName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(info.param.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    return name;
}

TEST_P(ShippedSetTest, EveryWheelSoundsItsModelPitchAtBothCoreRates)
{
    for (float rate : kCoreRates) {
        double worst = 0.0;
        for (int wheel = 0; wheel < WheelModel::kWheels; ++wheel) {
            const double target = WheelModel::frequency(wheel);
            const std::vector<float> sound = shipped::playWheel(*set, wheel, rate, 65536);
            const double error = sound::cents(shipped::toneFrequency(sound, rate, target), target);
            EXPECT_LE(std::abs(error), 1.1) << "wheel " << wheel << " at " << rate;
            worst = std::max(worst, std::abs(error));
        }
        RecordProperty("worstCents" + std::to_string(int(rate)), std::to_string(worst));
        std::printf("worst pitch error at %.0f Hz: %.3f cents\n", rate, worst);
    }
}

// The spectral peaks of a wheel (within 60 dB of its strongest) in Hz.
std::vector<double> peaks(const std::vector<double>& m, double binHz, double below)
{
    const double floor = *std::max_element(m.begin(), m.end()) * 1e-3;
    std::vector<double> found;
    for (std::size_t i = 1; i + 1 < m.size() && double(i) * binHz < below; ++i)
        if (m[i] > floor && m[i] >= m[i - 1] && m[i] > m[i + 1])
            found.push_back(double(i) * binHz);
    return found;
}

// The strongest magnitude within the tolerance of a partial's two pitches.
double strongestNear(const std::vector<double>& m, double binHz, double hz)
{
    const double reach = 0.0015 * hz + 2.0;
    const auto from = std::size_t(std::max(0.0, (hz - reach) / binHz));
    const auto to = std::min(m.size() - 1, std::size_t((hz + reach) / binHz) + 1);
    return *std::max_element(m.begin() + std::ptrdiff_t(from), m.begin() + std::ptrdiff_t(to) + 1);
}

// A partial above a core rate's Nyquist frequency would fold back to a
// place that differs between the two rates; a band-limited wheel has the
// same partials, at nearly the same levels, at both.
TEST_P(ShippedSetTest, AWheelHasTheSamePartialsAtBothCoreRates)
{
    constexpr int kSamples = 32768;
    for (int wheel = 0; wheel < WheelModel::kWheels; ++wheel) {
        std::vector<double> spectrum[2], binHz;
        for (int r = 0; r < 2; ++r) {
            spectrum[r] = sound::magnitudeSpectrum(shipped::playWheel(*set, wheel, kCoreRates[r], kSamples));
            binHz.push_back(kCoreRates[r] / kSamples);
        }
        for (int r = 0; r < 2; ++r) {
            const int other = 1 - r;
            const double scale = *std::max_element(spectrum[other].begin(), spectrum[other].end()) /
                *std::max_element(spectrum[r].begin(), spectrum[r].end());
            for (double hz : peaks(spectrum[r], binHz[r], kCoreRates[0] / 2)) {
                const double here = spectrum[r][std::size_t(std::lround(hz / binHz[r]))] * scale;
                EXPECT_GT(strongestNear(spectrum[other], binHz[other], hz), here / 2.0)
                    << "wheel " << wheel << ": a partial at " << hz << " Hz at " << kCoreRates[r] << " Hz only";
            }
        }
    }
}

// Without the lift in the stored waves, the core low-pass (a one-pole at
// 147 Hz) would leave the top wheels some 30 dB below the bass.
TEST_P(ShippedSetTest, TrebleWheelsKeepTheirLevelThroughTheCoreLowPass)
{
    for (float rate : kCoreRates) {
        double quietest = 1e9, loudest = 0.0;
        for (int wheel = 0; wheel < WheelModel::kWheels; ++wheel) {
            const std::vector<float> sound = shipped::playWheel(*set, wheel, rate, 65536);
            const double pitch = shipped::toneFrequency(sound, rate, WheelModel::frequency(wheel));
            const double level = sound::toneAmplitude(sound, pitch, rate);
            quietest = std::min(quietest, level);
            loudest = std::max(loudest, level);
        }
        EXPECT_LT(20.0 * std::log10(loudest / quietest), 6.0) << "at " << rate;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSetTest, testing::ValuesIn(shipped::setFiles()), setName);

}  // namespace
