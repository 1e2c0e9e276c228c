/*
 * Level, envelope, decay, click and finiteness measures, each accumulated in double.
 */
#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>

namespace sound {

double rms(std::span<const float> x)
{
    if (x.empty())
        return 0.0;
    double sum = 0.0;
    for (float s : x)
        sum += double(s) * s;
    return std::sqrt(sum / double(x.size()));
}

std::vector<double> envelope(std::span<const float> x, std::size_t window)
{
    std::vector<double> out;
    // A zero window gives no values; 10 samples in windows of 4 give two values, and the last two
    // samples are dropped.
    for (std::size_t i = 0; window > 0 && i + window <= x.size(); i += window)
        out.push_back(rms(x.subspan(i, window)));
    return out;
}

double logDecayRate(const std::vector<double>& env, double windowSeconds)
{
    const std::size_t n = env.size();
    double st = 0, sy = 0, stt = 0, sty = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) * windowSeconds, y = std::log(env[i]);
        st += t, sy += y, stt += t * t, sty += t * y;
    }
    // Ordinary least-squares slope of log level against time. Every envelope value must be above 0
    // for the log, and fewer than two values give 0/0.
    return (double(n) * sty - st * sy) / (double(n) * stt - st * st);
}

Jump largestJump(std::span<const float> x)
{
    Jump best;
    for (std::size_t i = 1; i < x.size(); ++i) {
        const double jump = std::fabs(double(x[i]) - x[i - 1]);
        // The comparison is strictly larger, so the first of equal jumps is kept; fewer than two
        // samples answer index 0 and size 0.
        if (jump > best.size)
            best = {i, jump};
    }
    return best;
}

bool allFinite(std::span<const float> x)
{
    return std::all_of(x.begin(), x.end(), [](float s) { return std::isfinite(s); });
}

double cents(double frequency, double reference)
{
    return 1200.0 * std::log2(frequency / reference);
}

}  // namespace sound
