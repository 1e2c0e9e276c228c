#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Measuring rendered sound in tests: levels, tones, pitch, clicks, and
// finiteness. Every function takes mono float samples; pass one channel.
namespace sound {

// Root mean square of the samples (0 for none).
double rms(std::span<const float> x);

// RMS over consecutive windows of `window` samples (the last partial window
// is dropped): a coarse amplitude envelope.
std::vector<double> envelope(std::span<const float> x, std::size_t window);

// Least-squares slope of the log of an envelope (as `envelope` gives it, one
// value every `windowSeconds`) over time, in nepers per second: -1 over it
// is the time constant of an exponential decay.
double logDecayRate(const std::vector<double>& env, double windowSeconds);

// Amplitude of the sine component at `frequency` (Goertzel over the whole
// span, Hann-windowed, scaled so that a sine of amplitude A gives about A).
double toneAmplitude(std::span<const float> x, double frequency, double sampleRate);

// Magnitude spectrum of the first power-of-two samples (Hann window, radix-2
// FFT): bin i is at i * sampleRate / size, size = spectrum length * 2 - 2.
std::vector<double> magnitudeSpectrum(std::span<const float> x);

// Frequency of the strongest spectral peak between `low` and `high` Hz,
// refined by parabolic interpolation of the log magnitude (accurate to a
// small fraction of a bin for a steady tone).
double peakFrequency(std::span<const float> x, double sampleRate, double low, double high);

// Frequency of a steady sine played in blocks of `block` samples (x starts
// on a block's first sample), measured inside each block alone: a block
// dropped, repeated or left silent between two others, or one spliced now
// and then, does not move it, where it smears a spectral peak. The median
// over short windows with sound in them; 0 for none.
double sineFrequencyInBlocks(std::span<const float> x, std::size_t block, double sampleRate);

// Interval from `reference` to `frequency` in cents.
double cents(double frequency, double reference);

// The largest sample-to-sample jump |x[i] - x[i-1]| and where it is: a
// discontinuity (click) shows as a jump well above the signal's own.
struct Jump {
    std::size_t index = 0;
    double size = 0.0;
};
Jump largestJump(std::span<const float> x);

// RMS of what remains after the best fit of a sine of the given frequency
// (amplitude, phase and offset fitted by least squares): gaps, clicks,
// distortion and images all show in it.
double sineFitResidual(std::span<const float> x, double frequency, double sampleRate);

// The longest run of consecutive samples whose magnitude is at most
// `threshold`.
std::size_t longestSilence(std::span<const float> x, double threshold);

// True when no sample is NaN or infinite.
bool allFinite(std::span<const float> x);

}  // namespace sound
