#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

// Short windows keep a splice inside one block to the few windows it
// touches, which the median then outvotes.
constexpr std::size_t kWindow = 64;

}  // namespace

double sineFrequencyInBlocks(std::span<const float> x, std::size_t block, double sampleRate)
{
    std::vector<double> found;
    for (std::size_t b = 0; b + block <= x.size(); b += block)
        for (std::size_t w = b; w < b + block; w += kWindow) {
            const std::size_t end = std::min(w + kWindow, b + block);
            // A sine obeys x[n-1] + x[n+1] = 2 cos(omega) x[n] at every
            // sample inside a stretch it plays without a break.
            double across = 0.0, power = 0.0;
            for (std::size_t n = w + 1; n + 1 < end; ++n) {
                across += double(x[n]) * (double(x[n - 1]) + double(x[n + 1]));
                power += 2.0 * double(x[n]) * double(x[n]);
            }
            if (power < 1e-6 * double(end - w))
                continue;
            const double omega = std::acos(std::clamp(across / power, -1.0, 1.0));
            found.push_back(omega * sampleRate / (2.0 * std::numbers::pi));
        }
    if (found.empty())
        return 0.0;
    const auto middle = found.begin() + std::ptrdiff_t(found.size() / 2);
    std::nth_element(found.begin(), middle, found.end());
    return *middle;
}

}  // namespace sound
