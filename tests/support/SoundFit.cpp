/*
 * Fits a sine plus an offset by linear least squares and measures what is left over; also finds
 * the longest quiet run.
 */
#include "SoundAnalysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

// Solves the 3 x 3 system a x = b by elimination; a is symmetric positive
// definite for any span longer than a period.
std::array<double, 3> Solve(std::array<std::array<double, 3>, 3> a, std::array<double, 3> b)
{
    // Gaussian elimination without row swaps, which the positive definite matrix allows because
    // every pivot stays positive; back substitution follows.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            const double k = a[j][i] / a[i][i];
            for (int m = i; m < 3; ++m)
                a[j][m] -= k * a[i][m];
            b[j] -= k * b[i];
        }
    std::array<double, 3> x {};
    for (int i = 2; i >= 0; --i) {
        double sum = b[i];
        for (int m = i + 1; m < 3; ++m)
            sum -= a[i][m] * x[m];
        x[i] = sum / a[i][i];
    }
    return x;
}

}  // namespace

double sineFitResidual(std::span<const float> x, double frequency, double sampleRate)
{
    if (x.empty())
        return 0.0;
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    std::array<std::array<double, 3>, 3> a {};
    std::array<double, 3> b {};
    // Builds the normal equations for the basis sin, cos and 1: a sums each product of two basis
    // values, and b sums each basis value times the sample.
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double basis[3] = {std::sin(w * double(i)), std::cos(w * double(i)), 1.0};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                a[r][c] += basis[r] * basis[c];
            b[r] += basis[r] * double(x[i]);
        }
    }
    const std::array<double, 3> fit = Solve(a, b);
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double model = fit[0] * std::sin(w * double(i)) + fit[1] * std::cos(w * double(i)) + fit[2];
        const double e = double(x[i]) - model;
        sum += e * e;
    }
    // RMS of the misfit; a clean sine at the given frequency leaves it near 0.
    return std::sqrt(sum / double(x.size()));
}

std::size_t longestSilence(std::span<const float> x, double threshold)
{
    std::size_t longest = 0;
    std::size_t run = 0;
    for (float v : x) {
        // Any louder sample resets the run: with threshold 0.01, samples 0, 0.005, 0.5, 0, 0, 0
        // give 3.
        run = std::fabs(v) <= threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace sound
