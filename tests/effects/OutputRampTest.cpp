#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "EffectsRig.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "SoundAnalysis.h"

namespace {

constexpr int kKey = 71;  // 500 Hz: 96 samples a period at 48 kHz
constexpr std::size_t kPeriod = 96;

struct RampCase {
    std::string name;
    std::function<void(EffectsRig&)> change;
    double seconds;  // length of the ramp
};

// Level changes reach the sound along linear ramps: no jump above what the
// tone makes by itself, and the new level reached when the ramp ends.
TEST(OutputRamps, LevelChangesRampWithoutClicks)
{
    const RampCase cases[] = {
        {"volume", [](EffectsRig& rig) { rig.set(q9param::kVolume, q9ParameterValue(q9param::kVolume, 0.08f)); },
            0.020},
        // The body filter's own ramp, the output gain's compensation held.
        {"body",
            [](EffectsRig& rig) {
                rig.engine->output.bodyGain = 6.94f;
                rig.engine->startMixRamps();
            },
            0.020},
        {"expression", [](EffectsRig& rig) { rig.set(q9param::kExpression, 0.3f); }, 0.010},
    };
    for (const RampCase& c : cases) {
        EffectsRig rig;
        // A flat body, the overdrive off and a tenth of the expression.
        rig.set(q9param::kBody, q9ParameterValue(q9param::kBody, 0.0f));
        rig.set(q9param::kDriveOn, 0.0f);
        rig.set(q9param::kExpression, 0.1f);
        rig.hold(kKey);
        rig.render(0.2);
        const Stereo before = rig.render(0.1);
        c.change(rig);
        const Stereo after = rig.render(0.2);

        const std::span<const float> old(before.left), now = std::span(after.left).last(4800);
        const double from = sound::rms(old), to = sound::rms(now);
        EXPECT_GT(std::max(from, to), 1.5 * std::min(from, to)) << c.name;
        const double steady = std::max(sound::largestJump(old).size, sound::largestJump(now).size);
        EXPECT_LT(sound::largestJump(after.left).size, 1.05 * steady) << c.name;

        const std::vector<double> level = sound::envelope(after.left, kPeriod);
        // The level of the period centred on `t` seconds after the change.
        const auto at = [&](double t) { return level[std::size_t(std::lround(t * rig.rate / kPeriod - 0.5))]; };
        EXPECT_NEAR(at(c.seconds / 2.0), (from + to) / 2.0, 0.1 * std::abs(to - from)) << c.name;
        EXPECT_NEAR(at(c.seconds + 0.004), to, 0.02 * to) << c.name;
    }
}

}  // namespace
