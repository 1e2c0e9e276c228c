#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>

#include "ModulationAnalysis.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "RotorPickUp.h"

namespace {

constexpr double kGlideSeconds = 218.0 / 24000.0;  // at 48 kHz
// Turns per second of a rotor at speed 1: 1.1621044986154614 phase units of
// 128 per turn at every glide.
constexpr double kTurnsPerGlide = 1.1621044986154614 / 128.0;
constexpr double kTurnRate = kTurnsPerGlide / kGlideSeconds;

struct SteadyCase {
    RotorPickUp pickUp;
    float speed;
};

// The position's curve moves the pick-up's delay: a sine curve of m gives a
// frequency swing of tone x delay x 2 pi x turn rate, whose mean distance
// from the tone is 2/pi of that.
double expectedFrequencySwing(const RotorPickUp& p, double turnRate)
{
    return p.tone() * p.farDelayMs * 1e-3 * 2.0 * std::numbers::pi * turnRate * 2.0 / std::numbers::pi;
}

// Turns both rotors at `speed` as a host does: the speed on the side of the
// rotor switch that plays it (slow up to 1.44 turns a second, fast above),
// the other side's far from it, so that a switch or a speed that did nothing
// is heard; and the quickest acceleration, so that the rotors have reached
// it after `kSpinUp`.
constexpr double kSpinUp = 0.8;

void spinThroughParameters(EffectsRig& rig, float speed)
{
    using namespace q9param;
    const bool fast = speed > 1.44f;
    for (const auto& [slowIndex, fastIndex, accelIndex] :
        {std::tuple {kHornSlow, kHornFast, kHornAcceleration}, std::tuple {kDrumSlow, kDrumFast, kDrumAcceleration}}) {
        rig.set(slowIndex, q9ParameterValue(slowIndex, fast ? 0.3f : speed));
        rig.set(fastIndex, q9ParameterValue(fastIndex, fast ? speed : 9.0f));
        rig.set(accelIndex, 1.0f);
    }
    rig.set(kRotorSpeed, fast ? 1.0f : 0.0f);
    rig.render(kSpinUp);
}

TEST(RotorSpeed, SteadySpeedsShowInTheAmplitudeAndFrequencyModulation)
{
    const SteadyCase cases[] = {
        {kHornPickUp, 0.7f},
        {kHornPickUp, 6.8f},
        {kDrumPickUp, 0.6f},
        {kDrumPickUp, 5.9f},
    };
    for (const SteadyCase& c : cases) {
        EffectsRig rig;
        c.pickUp.setUp(rig);
        spinThroughParameters(rig, c.speed);
        const double seconds = 0.3 + 5.0 / c.speed;  // five turns after the settling
        const Stereo out = rig.render(seconds);
        const auto heard = c.pickUp.channel(out);
        const modulation::Track level = modulation::after(modulation::amplitude(heard, rig.rate, kRotorWindow), 0.3);
        const modulation::Track pitch =
            modulation::wholeCycles(modulation::after(modulation::instantaneousFrequency(heard, rig.rate), 0.3));
        const double turns = kTurnRate * c.speed;
        EXPECT_NEAR(modulation::rate(level), turns, 0.02 * turns) << "speed " << c.speed;
        EXPECT_NEAR(modulation::rate(pitch), turns, 0.02 * turns) << "speed " << c.speed;
        const double swing = expectedFrequencySwing(c.pickUp, turns);
        EXPECT_NEAR(modulation::meanDistance(pitch, c.pickUp.tone()), swing, 0.2 * swing) << "speed " << c.speed;
    }
}

// Turns the rotor makes from the start of the render to `t` seconds, when its
// target changes at `change` seconds: every glide end first moves the speed
// by the fraction `accel` of what is left, then advances the position.
double modelTurns(double t, double change, float from, float to, float accel)
{
    double speed = from, turns = 0.0, time = 0.0;
    for (; time + kGlideSeconds <= t; time += kGlideSeconds) {
        if (time >= change)
            speed += (to - speed) * accel;
        turns += kTurnsPerGlide * speed;
    }
    return turns + kTurnsPerGlide * speed * (t - time) / kGlideSeconds;
}

// The rotor's acceleration parameter at the corner frequency that moves the
// speed by the fraction `accel` of what is left at every glide end.
void setAcceleration(EffectsRig& rig, Rotor rotor, float accel)
{
    const int index = rotor == Rotor::kHorn ? q9param::kHornAcceleration : q9param::kDrumAcceleration;
    const double corner = accel / (2.0 * std::numbers::pi * kGlideSeconds);
    rig.set(index, q9ParameterValue(index, float(69.0 + 12.0 * std::log2(corner / 440.0))));
}

struct ChangeCase {
    RotorPickUp pickUp;
    float from, to, accel;
};

// Between two successive rising crossings of the level the rotor has made
// exactly one turn, whatever its speed did meanwhile.
TEST(RotorSpeed, AccelerationAndBrakingFollowTheRotorsTimeConstants)
{
    const ChangeCase cases[] = {
        {kHornPickUp, 0.7f, 6.8f, 0.1f},
        {kHornPickUp, 6.8f, 0.7f, 0.1f},
        {kHornPickUp, 0.7f, 6.8f, 0.012f},
        {kHornPickUp, 6.8f, 0.7f, 0.012f},
        {kDrumPickUp, 0.6f, 5.9f, 0.01f},
        {kDrumPickUp, 5.9f, 0.6f, 0.01f},
    };
    constexpr double kChange = 2.0, kLength = 7.0;
    for (const ChangeCase& c : cases) {
        EffectsRig rig;
        c.pickUp.setUp(rig);
        rig.spinAt(c.from, c.from);
        setAcceleration(rig, c.pickUp.rotor, c.accel);
        constexpr double kSettle = 0.3;
        rig.render(kSettle);
        Stereo out = rig.render(kChange - kSettle);
        targetOf(rig, c.pickUp.rotor) = c.to;
        append(out, rig.render(kLength - kChange));
        const modulation::Track level = modulation::amplitude(c.pickUp.channel(out), rig.rate, kRotorWindow);
        const std::vector<double> crossings = modulation::risingCrossings(level);
        int during = 0;
        for (std::size_t i = 1; i < crossings.size(); ++i) {
            const double a = crossings[i - 1] + kSettle, b = crossings[i] + kSettle;
            if (a > kChange && a < kChange + 1.0)
                ++during;
            const double turns =
                modelTurns(b, kChange, c.from, c.to, c.accel) - modelTurns(a, kChange, c.from, c.to, c.accel);
            EXPECT_NEAR(turns, 1.0, 0.03)
                << "accel " << c.accel << " from " << c.from << " to " << c.to << ", turn from " << a << " s";
        }
        EXPECT_GE(during, 1) << "accel " << c.accel << " from " << c.from << " to " << c.to;
        EXPECT_NEAR(speedOf(rig, c.pickUp.rotor), c.to, 0.05 * c.to);
    }
}

}  // namespace
