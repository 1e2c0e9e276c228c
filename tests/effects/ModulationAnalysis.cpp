/*
 * Turns rendered samples into tracks of time and value pairs, either frequency per period from
 * zero crossings or windowed RMS, then reduces them to a trimmed track, a mean, a spread, a
 * distance, a rate or a correlation. risingCrossings feeds both rate and wholeCycles. On an empty
 * track, mean, deviation and meanDistance answer 0.
 */
#include "ModulationAnalysis.h"

#include <cmath>
#include <numeric>

#include "SoundAnalysis.h"

namespace modulation {

Track instantaneousFrequency(std::span<const float> x, double sampleRate)
{
    Track out;
    double previous = -1.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (!(x[i - 1] < 0.0f && x[i] >= 0.0f))
            continue;
        // Linear interpolation between the two samples: with -0.25 then 0.75, the crossing lies a
        // quarter of a sample after i-1.
        const double crossing = double(i - 1) + double(x[i - 1]) / (double(x[i - 1]) - double(x[i]));
        // The first crossing only sets previous, so n crossings give n-1 values, and fewer than
        // two give an empty track.
        if (previous >= 0.0) {
            out.time.push_back((previous + crossing) / 2.0 / sampleRate);
            // One period in samples gives the frequency: 109.09 samples at 48000 Hz is about 440
            // Hz.
            out.value.push_back(sampleRate / (crossing - previous));
        }
        previous = crossing;
    }
    return out;
}

Track amplitude(std::span<const float> x, double sampleRate, std::size_t window)
{
    Track out;
    out.value = sound::envelope(x, window);
    for (std::size_t i = 0; i < out.value.size(); ++i)
        out.time.push_back((double(i) + 0.5) * double(window) / sampleRate);
    return out;
}

Track after(const Track& t, double from)
{
    Track out;
    for (std::size_t i = 0; i < t.time.size(); ++i) {
        if (t.time[i] < from)
            continue;
        out.time.push_back(t.time[i]);
        out.value.push_back(t.value[i]);
    }
    return out;
}

double mean(const Track& t)
{
    if (t.value.empty())
        return 0.0;
    return std::accumulate(t.value.begin(), t.value.end(), 0.0) / double(t.value.size());
}

double deviation(const Track& t)
{
    const double m = mean(t);
    double sum = 0.0;
    for (double v : t.value)
        sum += (v - m) * (v - m);
    return t.value.empty() ? 0.0 : std::sqrt(sum / double(t.value.size()));
}

double meanDistance(const Track& t, double reference)
{
    double sum = 0.0;
    for (double v : t.value)
        sum += std::fabs(v - reference);
    return t.value.empty() ? 0.0 : sum / double(t.value.size());
}

std::vector<double> risingCrossings(const Track& t)
{
    // A crossing is counted only after the track dips below low, so jitter around the mean is not
    // counted twice.
    const double m = mean(t), low = m - deviation(t) / 3.0;
    std::vector<double> out;
    bool armed = false;
    for (std::size_t i = 1; i < t.value.size(); ++i) {
        if (t.value[i] < low)
            armed = true;
        if (!armed || t.value[i - 1] >= m || t.value[i] < m)
            continue;
        // Interpolates the time at which the line between the two points meets the mean.
        const double f = (m - t.value[i - 1]) / (t.value[i] - t.value[i - 1]);
        out.push_back(t.time[i - 1] + f * (t.time[i] - t.time[i - 1]));
        armed = false;
    }
    return out;
}

double rate(const Track& t)
{
    const std::vector<double> c = risingCrossings(t);
    if (c.size() < 2)
        return 0.0;
    // Crossings at 0.1, 0.3, 0.5 and 0.7 s give 3 cycles over 0.6 s, so 5 Hz.
    return double(c.size() - 1) / (c.back() - c.front());
}

Track wholeCycles(const Track& t)
{
    const std::vector<double> c = risingCrossings(t);
    Track out;
    for (std::size_t i = 0; c.size() >= 2 && i < t.time.size(); ++i) {
        // Keeps points from the first crossing up to, but not including, the last one.
        if (t.time[i] < c.front() || t.time[i] >= c.back())
            continue;
        out.time.push_back(t.time[i]);
        out.value.push_back(t.value[i]);
    }
    return out;
}

double correlation(const Track& a, const Track& b)
{
    const double ma = mean(a), mb = mean(b);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    // Pairs values only up to the shorter track's length.
    for (std::size_t i = 0; i < a.value.size() && i < b.value.size(); ++i) {
        ab += (a.value[i] - ma) * (b.value[i] - mb);
        aa += (a.value[i] - ma) * (a.value[i] - ma);
        bb += (b.value[i] - mb) * (b.value[i] - mb);
    }
    // Answers 0 when either track has no variance.
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace modulation
