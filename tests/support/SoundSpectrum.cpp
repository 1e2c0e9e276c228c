/*
 * The spectral measures share one Hann window: a Goertzel filter for a single frequency, and a
 * radix-2 FFT whose magnitudes peakFrequency searches and interpolates.
 */
#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace sound {

namespace {

double hann(std::size_t i, std::size_t n)
{
    return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n - 1));
}

// In-place iterative radix-2 FFT; the size must be a power of two.
void fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    // Reorders the elements into bit-reversed index order so the butterflies below can work in
    // place.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

double toneAmplitude(std::span<const float> x, double frequency, double sampleRate)
{
    const std::size_t n = x.size();
    if (n < 2)
        return 0.0;
    const double coeff = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / sampleRate);
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = hann(i, n);
        windowSum += w;
        const double s = x[i] * w + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // Rounding can make this squared magnitude slightly negative, hence the clamp.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // A sine of amplitude A, windowed, correlates to about A * windowSum / 2, so this scale brings
    // the result back to A.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

std::vector<double> magnitudeSpectrum(std::span<const float> x)
{
    std::size_t n = 1;
    // Uses the largest power of two that fits: 1000 samples use 512 and give 257 bins.
    while (n * 2 <= x.size())
        n *= 2;
    if (n < 2)
        return {};
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i)
        a[i] = x[i] * hann(i, n);
    fft(a);
    std::vector<double> magnitude(n / 2 + 1);
    for (std::size_t i = 0; i < magnitude.size(); ++i)
        magnitude[i] = std::abs(a[i]);
    return magnitude;
}

double peakFrequency(std::span<const float> x, double sampleRate, double low, double high)
{
    const std::vector<double> m = magnitudeSpectrum(x);
    if (m.size() < 3)
        return 0.0;
    // The spectrum has size / 2 + 1 bins, so this is sampleRate / size: 48000 Hz over 512 samples
    // gives 93.75 Hz.
    const double binHz = sampleRate / double((m.size() - 1) * 2);
    std::size_t best = 0;
    // Bin 0 and the last bin are skipped so the peak always has two neighbours; best staying 0
    // means nothing lay in range.
    for (std::size_t i = 1; i + 1 < m.size(); ++i) {
        const double f = double(i) * binHz;
        if (f >= low && f <= high && (best == 0 || m[i] > m[best]))
            best = i;
    }
    if (best == 0)
        return 0.0;
    // The tiny addend keeps log finite on a zero bin; the offset is the vertex of the parabola
    // through the three log magnitudes.
    const double a = std::log(m[best - 1] + 1e-300), b = std::log(m[best] + 1e-300), c = std::log(m[best + 1] + 1e-300);
    const double denominator = a - 2.0 * b + c;
    const double offset = denominator == 0.0 ? 0.0 : 0.5 * (a - c) / denominator;
    return (double(best) + offset) * binHz;
}

}  // namespace sound
