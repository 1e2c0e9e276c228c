#include "WheelSynth.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "Scatter.h"
#include "SetRecipe.h"
#include "WheelModel.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Highest partial we keep, at either core rate: safely below the Nyquist
// frequency of the lower one, so a wheel has the same partials at both.
constexpr double kBandLimitHz = 9900.0;

// The engine's core output low-pass: a one-pole at MIDI note 50, with its
// coefficient made from 6.283 for 2 pi.
constexpr double kCoreLowPassHz = 146.8324;
constexpr double kEngineTwoPi = 6.283;

// The wiring's crosstalk: the level at which a wheel of this frequency is
// heard, rising with its frequency.
constexpr double kCrosstalkReferenceHz = 4000.0;
constexpr double kCrosstalkDbPerOctave = 6.0;

// One sinusoid of a loop: `turnHarmonic` cycles per shaft turn.
struct Partial {
    int turnHarmonic;
    double amplitude;
    double phase;
};

double fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

// The coarse teeth of the lowest wheels are far from sine-shaped; the tooth
// profile's harmonics fade out over the second octave.
struct ToothHarmonic {
    int harmonic;
    double db;
};
constexpr ToothHarmonic kToothProfile[] = {
    {2, -30}, {3, -16}, {4, -36}, {5, -24}, {6, -42}, {7, -31}, {8, -48}, {9, -37}, {11, -42}, {13, -46}};
constexpr ToothHarmonic kPickupDistortion[] = {{2, -46}, {3, -50}};

double toothFadeDb(int note)
{
    if (note < 36)
        return 0.0;
    if (note < 48)
        return -1.5 * (note - 35);
    return -1000.0;
}

std::vector<Partial> wheelPartials(const SetRecipe& recipe, int wheel)
{
    Scatter scatter(recipe.seed, uint32_t(wheel));
    const int teeth = WheelModel::teeth(wheel);
    const double level = fromDb(recipe.wheelScatterDb * scatter.next());
    const double angle = std::numbers::pi * scatter.next();  // the wheel's place on its shaft

    std::vector<Partial> partials {{teeth, level, angle}};
    const double fade = toothFadeDb(WheelModel::note(wheel));
    for (const ToothHarmonic& t : kToothProfile)
        partials.push_back({t.harmonic * teeth, level * fromDb(t.db + fade + recipe.toothHarmonicsDb),
            t.harmonic * angle + 0.3 * scatter.next()});
    for (const ToothHarmonic& t : kPickupDistortion)
        partials.push_back({t.harmonic * teeth, level * fromDb(t.db + recipe.pickupDistortionDb),
            t.harmonic * angle + std::numbers::pi * scatter.next()});

    // The pickup also hears the neighbouring wheels on the same shaft.
    const double leakDb[] = {recipe.octaveLeakDb, recipe.twoOctaveLeakDb};
    for (int distance = 1; distance <= 2; ++distance)
        for (int neighbour :
            {wheel - distance * WheelModel::kPitchClasses, wheel + distance * WheelModel::kPitchClasses})
            if (neighbour >= 0 && neighbour < WheelModel::kWheels)
                partials.push_back({WheelModel::teeth(neighbour), level * fromDb(leakDb[distance - 1]),
                    std::numbers::pi * scatter.next()});

    // The wiring beside the pickup carries the other wheels of the shaft too,
    // coupled the more the faster their fields change: the treble wheels
    // ring faintly through every note of their pitch class.
    for (int other = WheelModel::pitchClass(wheel); other < WheelModel::kWheels; other += WheelModel::kPitchClasses)
        if (other != wheel)
            partials.push_back({WheelModel::teeth(other),
                level *
                    fromDb(recipe.trebleCrosstalkDb +
                        kCrosstalkDbPerOctave * std::log2(WheelModel::frequency(other) / kCrosstalkReferenceHz)),
                std::numbers::pi * scatter.next()});

    // A shaft that runs slightly off-centre swings every wheel's air gap once
    // per turn: side partials one turn harmonic either side.
    Scatter shaft(recipe.seed, 1000u + uint32_t(WheelModel::pitchClass(wheel)));
    const double wobblePhase = std::numbers::pi * shaft.next();
    const std::size_t carriers = partials.size();
    for (std::size_t i = 0; i < carriers; ++i) {
        const Partial p = partials[i];
        const double side = p.amplitude * recipe.shaftWobble / 2.0;
        partials.push_back({p.turnHarmonic + 1, side, p.phase + wobblePhase});
        partials.push_back({p.turnHarmonic - 1, side, p.phase - wobblePhase});
    }
    return partials;
}

}  // namespace

std::vector<float> wheelLoop(const SetRecipe& recipe, int wheel, int loopSamples, double coreRate)
{
    const double turnHz = WheelModel::shaftTurnsPerSecond(WheelModel::pitchClass(wheel));
    const double c = kEngineTwoPi * kCoreLowPassHz / coreRate;
    std::vector<double> loop(std::size_t(loopSamples), 0.0);
    for (const Partial& p : wheelPartials(recipe, wheel)) {
        if (p.turnHarmonic < 1 || p.turnHarmonic * turnHz >= kBandLimitHz)
            continue;
        const double step = kTwoPi * p.turnHarmonic / loopSamples;
        // The inverse of y += c * (x - y) at this frequency.
        const std::complex<double> lift = (1.0 - (1.0 - c) * std::polar(1.0, -step)) / c;
        const double amplitude = p.amplitude * std::abs(lift) / WheelModel::kWaveHeadroom;
        const double phase = p.phase + std::arg(lift);
        for (int t = 0; t < loopSamples; ++t)
            loop[std::size_t(t)] += amplitude * std::sin(step * t + phase);
    }
    return {loop.begin(), loop.end()};
}
