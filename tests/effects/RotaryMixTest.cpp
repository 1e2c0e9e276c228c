#include <gtest/gtest.h>

#include <cmath>

#include "ModulationAnalysis.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "RotorPickUp.h"
#include "SoundAnalysis.h"

namespace {

constexpr int kTreble = 96;  // 2100 Hz, above the crossover
constexpr int kBass = 55;  // 200 Hz, below it

struct Levels {
    double left, right;
};

// Levels of one held key over a second of the rotors turning.
Levels levelsOf(EffectsRig& rig, int key, float balance, float pan)
{
    rig.hold(key);
    rig.setRotary(balance, pan, 0.5f);
    rig.spinAt(3.0f, 3.0f);
    rig.render(0.1);
    const Stereo out = rig.render(1.0);
    return {sound::rms(out.left), sound::rms(out.right)};
}

Levels levelsOf(int key, float balance, float pan)
{
    EffectsRig rig;
    return levelsOf(rig, key, balance, pan);
}

double total(const Levels& l)
{
    return l.left + l.right;
}

TEST(RotaryMix, BalanceSendsTrebleToTheHornAndBassToTheDrum)
{
    EXPECT_GT(total(levelsOf(kTreble, 1.0f, 0.5f)), 5.0 * total(levelsOf(kTreble, 0.0f, 0.5f)));
    EXPECT_GT(total(levelsOf(kBass, 0.0f, 0.5f)), 5.0 * total(levelsOf(kBass, 1.0f, 0.5f)));
}

// Each rotor's tone lifts a band around its note: a key sounding at that
// note comes out louder with the tone set there than with it far above.
TEST(RotaryMix, EachRotorsToneLiftsTheBandAroundItsNote)
{
    struct Case {
        int key;
        float balance;
        int toneIndex;
        float lowest, highest;  // the tone's range, in notes
    };
    const Case cases[] = {
        {kTreble, 1.0f, q9param::kHornTone, 75.0f, 115.0f}, {kBass, 0.0f, q9param::kDrumTone, 39.2f, 79.2f}};
    for (const Case& c : cases) {
        double level[2];
        for (int far = 0; far < 2; ++far) {
            EffectsRig rig;
            rig.set(c.toneIndex, q9ParameterValue(c.toneIndex, far ? c.highest : float(c.key)));
            level[far] = total(levelsOf(rig, c.key, c.balance, 0.5f));
        }
        EXPECT_GT(level[0], 2.0 * level[1]) << "tone parameter " << c.toneIndex;
    }
}

// The horn's near pick-up at pan 0 is the left one, the drum's the right one.
TEST(RotaryMix, PanMovesTheNearPickUpsBetweenTheChannels)
{
    struct Case {
        int key;
        float balance;
        bool leftAtPanZero;
    };
    for (const Case c : {Case {kTreble, 1.0f, true}, Case {kBass, 0.0f, false}}) {
        const Levels zero = levelsOf(c.key, c.balance, 0.0f), one = levelsOf(c.key, c.balance, 1.0f),
                     centre = levelsOf(c.key, c.balance, 0.5f);
        const double near = c.leftAtPanZero ? zero.left : zero.right, far = c.leftAtPanZero ? zero.right : zero.left;
        EXPECT_GT(near, 2.0 * far) << "key " << c.key;
        EXPECT_NEAR(one.left, zero.right, 0.1 * near) << "key " << c.key;
        EXPECT_NEAR(one.right, zero.left, 0.1 * near) << "key " << c.key;
        EXPECT_NEAR(centre.left, centre.right, 0.1 * centre.left) << "key " << c.key;
    }
}

// The level of a rotor's far pick-up over two seconds of steady turning.
modulation::Track farPickUpLevel(const RotorPickUp& p, float pan, float spread, float distance = 0.5f)
{
    EffectsRig rig;
    rig.hold(p.key);
    rig.setRotary(p.balance, pan, distance, spread);
    rig.spinAt(2.0f, 2.0f);
    rig.render(0.3);
    const Stereo out = rig.render(2.0);
    // With the pan at 1 the left channel carries only the horn's pick-up 2 and
    // the right only the drum's pick-up 8: the ones at the unshifted position
    // of the horn and the shifted one of the drum; at 0 the other way round.
    const bool left = (p.rotor == Rotor::kHorn) == (pan > 0.5f);
    return modulation::amplitude(left ? out.left : out.right, rig.rate, kRotorWindow);
}

// Spread moves the second pick-up of each rotor along the curve: at 1 it
// reads half a turn away, so the two pick-ups swing in opposition.
TEST(RotaryMix, SpreadPutsTheSecondPickUpHalfATurnAway)
{
    for (const RotorPickUp& p : {kHornPickUp, kDrumPickUp}) {
        const double together = modulation::correlation(farPickUpLevel(p, 1.0f, 0.0f), farPickUpLevel(p, 0.0f, 0.0f));
        const double apart = modulation::correlation(farPickUpLevel(p, 1.0f, 1.0f), farPickUpLevel(p, 0.0f, 1.0f));
        EXPECT_GT(together, 0.95) << "rotor " << int(p.rotor);
        EXPECT_LT(apart, -0.8) << "rotor " << int(p.rotor);
    }
}

// A drum pick-up's gain is 1 + D m with D = 1 - distance: with a sine curve
// its level swings by D / sqrt(2) around its mean.
TEST(RotaryMix, DistanceSetsTheDepthOfTheLevelSwing)
{
    for (float distance : {0.0f, 0.5f, 1.0f}) {
        const modulation::Track level = farPickUpLevel(kDrumPickUp, 0.0f, 0.0f, distance);
        const double swing = modulation::deviation(level) / modulation::mean(level);
        EXPECT_NEAR(swing, (1.0 - distance) / std::sqrt(2.0), 0.03) << "distance " << distance;
    }
}

// After a balance move the pick-ups' depths and far gains ramp towards values
// derived from the gains as they were: the horn falls silent only after two
// more starts of the ramps. Measured against a rig set to the new balance
// from the start, so only the horn's left-over share differs.
TEST(RotaryMix, DerivedCoefficientsFollowABalanceMoveOneRampLate)
{
    double residue[3];
    for (int starts = 1; starts <= 3; ++starts) {
        EffectsRig moved, direct;
        moved.hold(kTreble);
        direct.hold(kTreble);
        moved.setRotary(1.0f, 0.5f, 0.5f, 0.0f, false);
        direct.setRotary(0.0f, 0.5f, 0.5f, 0.0f, false);
        for (int s = 0; s < starts; ++s) {
            // The move, then moves to where it stands, each starts the ramps.
            moved.set(q9param::kBalance, 0.0f);
            moved.render(0.025);
            direct.render(0.025);
        }
        for (EffectsRig* rig : {&moved, &direct}) {
            rig->engine->rotor.on = 1;
            rig->spinAt(0.0f, 0.0f);
            rig->render(0.1);
        }
        const Stereo a = moved.render(0.2), b = direct.render(0.2);
        std::vector<float> difference(a.left.size());
        for (std::size_t i = 0; i < difference.size(); ++i)
            difference[i] = a.left[i] - b.left[i];
        residue[starts - 1] = sound::rms(difference) / sound::rms(b.left);
    }
    EXPECT_GT(residue[0], 1.0);
    EXPECT_GT(residue[1], 0.1);
    EXPECT_LT(residue[1], residue[0]);
    EXPECT_LT(residue[2], 1e-3);
}

}  // namespace
