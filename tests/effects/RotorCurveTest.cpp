#include <gtest/gtest.h>

#include <cmath>

#include "EffectsRig.h"
#include "SineTonewheelSet.h"
#include "SoundAnalysis.h"

namespace {

// A drum position just below half a turn with the spread at half a turn puts
// the second pick-up at a phase that rounds up to exactly a full turn: it
// reads the curve at the turn's start, not past the table's end.
TEST(RotorCurve, APositionRoundedUpToAFullTurnReadsTheTurnsStart)
{
    auto set = makeSineTonewheelSet();
    set->rotorTable[0] = 0.25f;
    set->scannerProfile[0][0] = set->scannerProfile[0][1] = 0.9f;  // what lies beyond the curve
    EffectsRig rig;
    Q9AudioData& e = *rig.engine;
    ASSERT_TRUE(e.installTonewheelSet(std::move(set)));
    rig.render(0.01);
    e.rotor.spread = 64.0f;
    e.rotor.drum.speed = e.rotor.drum.targetSpeed = 0.0f;
    e.rotor.drum.phase = std::nextafter(64.0f, 0.0f);
    e.rotor.carry.drumPosition[2] = e.rotor.carry.drumPosition[3] = 0.0f;
    e.rotorMotion();
    EXPECT_FLOAT_EQ(e.rotor.drum.positionStep[2], 0.25f * e.scanner.step * e.upsampleInverse);
}

// A damaged set may hold any finite number in its curve and profiles: the
// organ plays on with finite output, whatever it sounds like.
TEST(RotorCurve, HugeCurveAndProfileValuesKeepTheOutputFinite)
{
    auto set = makeSineTonewheelSet();
    for (int i = 0; i < TonewheelSet::kRotorSteps; ++i)
        set->rotorTable[i] = i % 2 ? 1e30f : -1e30f;
    for (auto& profile : set->scannerProfile)
        for (float& delay : profile)
            delay = 3e38f;
    EffectsRig rig;
    ASSERT_TRUE(rig.engine->installTonewheelSet(std::move(set)));
    rig.hold(60);
    rig.setVibrato(3.0f, 0.5f);
    rig.setRotary(0.5f, 0.5f, 0.0f, 0.3f);
    rig.spinAt(6.0f, 5.0f);
    const Stereo out = rig.render(0.5);
    EXPECT_TRUE(sound::allFinite(out.left));
    EXPECT_TRUE(sound::allFinite(out.right));
}

}  // namespace
