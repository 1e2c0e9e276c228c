// The overdrive's level normalisation follows the drive switch in its own
// ramp, whatever the Express pedal and Body do meanwhile.
#include "OrganRig.h"
#include "Q9ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SoundAnalysis.h"

namespace {

using q9param::kDriveOn, q9param::kDrive;
constexpr int kUpperEight = q9param::kUpperDrawbars + q9param::kEightFoot;
constexpr int kExpressionController = 11;
constexpr int kBlock = 441;  // 10 ms
constexpr int kPedalStep = 132;  // 3 ms

// The normalisation at rest: 1 / (2 (1 - e^(-x/2))) of its input.
double normalisationAt(double input)
{
    return 1.0 / (2.0 * (1.0 - std::exp(-input / 2.0)));
}

TEST(OverdriveRamp, ExpressMovedWhileTheDriveSwitchesKeepsTheLevelContinuous)
{
    OrganRig rig;
    rig.host.setParameter(kUpperEight, 1.0f);
    rig.host.setParameter(kDrive, 0.5f);
    for (const int key : {57, 60, 64})
        rig.host.noteOn(0, key, 100);
    rig.play(0.3);
    const double steady = sound::rms(rig.play(0.2));
    ASSERT_GT(steady, kSounding);

    std::vector<float> out;
    int pedal = 0;
    for (int block = 0; block < 200; ++block) {
        if (block % 3 == 0)
            rig.host.setParameter(kDriveOn, block % 6 == 0 ? 1.0f : 0.0f);
        for (int frame = 0; frame < kBlock; frame += kPedalStep) {
            pedal = (pedal + 37) % 128;
            rig.host.controlChange(0, kExpressionController, 40 + pedal % 88, frame);
        }
        const std::vector<float> left = rig.host.render(kBlock).left;
        out.insert(out.end(), left.begin(), left.end());
    }
    double peak = 0.0;
    for (const float x : out)
        peak = std::max(peak, double(std::fabs(x)));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }));
    EXPECT_LT(peak, 8.0 * std::sqrt(2.0) * steady) << "no sample shoots up";
    EXPECT_LT(sound::largestJump(out).size, 0.5 * peak);

    // At rest the normalisation stands at its value for the drive setting,
    // and the organ plays on.
    rig.host.setParameter(kDriveOn, 0.0f);
    rig.host.controlChange(0, kExpressionController, 127);
    rig.play(0.5);
    const Q9AudioData& engine = rig.engine();
    EXPECT_NEAR(
        engine.drive.norm, normalisationAt(engine.drive.normTarget), 1e-3 * normalisationAt(engine.drive.normTarget));
    EXPECT_GT(sound::rms(rig.play(0.2)), 0.3 * steady);
}

// A plain switch of the drive, nothing else moving, lands on the rest value.
TEST(OverdriveRamp, ASwitchOfTheDriveEndsAtTheRestValue)
{
    OrganRig rig;
    for (const float on : {1.0f, 0.0f, 1.0f}) {
        rig.host.setParameter(kDriveOn, on);
        rig.play(0.1);
        const Q9AudioData& engine = rig.engine();
        const double rest = normalisationAt(engine.drive.normTarget);
        EXPECT_NEAR(20.0 * std::log10(engine.drive.norm / rest), 0.0, 0.01) << "drive " << on;
    }
}

}  // namespace
