#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Measuring slow modulation (vibrato, rotor motion) in rendered sound: a
// quantity over time as a track, and the rate and depth of its movement.
namespace modulation {

struct Track {
    std::vector<double> time;  // seconds
    std::vector<double> value;
};

// Instantaneous frequency of a single tone: one value per period, between
// successive rising zero crossings (linearly interpolated), at its middle.
Track instantaneousFrequency(std::span<const float> x, double sampleRate);

// RMS amplitude over consecutive windows of `window` samples.
Track amplitude(std::span<const float> x, double sampleRate, std::size_t window);

// The part of a track from `from` seconds on.
Track after(const Track& t, double from);

// Times at which the track rises through its mean after having been well
// below it (a third of its standard deviation): one per cycle of a
// periodic movement.
std::vector<double> risingCrossings(const Track& t);

// Cycles per second of the movement, from its rising crossings.
double rate(const Track& t);
// The part of a track from its first to its last rising crossing: whole
// cycles, so that averages carry no bias from a cycle cut short.
Track wholeCycles(const Track& t);

double mean(const Track& t);
// Root mean square of the track's departure from its mean.
double deviation(const Track& t);
// Mean absolute departure from a reference value.
double meanDistance(const Track& t, double reference);

// Correlation coefficient of two tracks of equal length.
double correlation(const Track& a, const Track& b);

}  // namespace modulation
