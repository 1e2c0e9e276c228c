#include <gtest/gtest.h>

#include <cmath>

#include "EffectsRig.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "SoundAnalysis.h"

namespace {

constexpr int kKey = 48;  // 125 Hz
using namespace q9param;
constexpr double kDriveOffDb = -25.0;

// The overdrive switch and "Drive" (-15 to +15 dB) at half expression and a
// flat body; -25 dB is the gain with the overdrive off.
void driveWith(EffectsRig& rig, double gainDb)
{
    rig.set(kBody, q9ParameterValue(kBody, 0.0f));
    rig.set(kExpression, 0.5f);
    if (gainDb <= kDriveOffDb) {
        rig.set(kDriveOn, 0.0f);
        return;
    }
    rig.set(kDrive, q9ParameterValue(kDrive, float(gainDb)));
    rig.set(kDriveOn, 1.0f);
}

struct Driven {
    double fundamental;
    double distortion;  // harmonics 2 to 6 over the fundamental
    double secondHarmonic;
    float meter;  // the drive display
};

Driven driven(double gainDb)
{
    EffectsRig rig;
    rig.hold(kKey);
    driveWith(rig, gainDb);
    rig.render(3.0);  // the meter follows with a 0.3 Hz corner
    const Stereo out = rig.render(1.0);
    const double f = EffectsRig::toneOf(kKey);
    Driven d {sound::toneAmplitude(out.left, f, rig.rate), 0.0, 0.0,
        rig.engine->displayDrive.load(std::memory_order_relaxed)};
    double harmonics = 0.0;
    for (int h = 2; h <= 6; ++h)
        harmonics += std::pow(sound::toneAmplitude(out.left, h * f, rig.rate), 2.0);
    d.distortion = std::sqrt(harmonics) / d.fundamental;
    d.secondHarmonic = sound::toneAmplitude(out.left, 2 * f, rig.rate) / d.fundamental;
    return d;
}

TEST(Overdrive, MoreDriveAddsHarmonicsAtASteadyLevelAndRaisesTheMeter)
{
    const double gainsDb[] = {-25.0, -15.0, -5.0, 5.0, 15.0};  // -25 dB: the overdrive off
    Driven previous {};
    for (double db : gainsDb) {
        const Driven d = driven(db);
        if (db == gainsDb[0]) {
            EXPECT_LT(d.distortion, 0.02);
            previous = d;
            continue;
        }
        EXPECT_GT(d.distortion, 1.3 * previous.distortion) << db << " dB";
        EXPECT_GT(d.meter, previous.meter) << db << " dB";
        EXPECT_NEAR(std::log2(d.fundamental / previous.fundamental), 0.0, 1.0) << db << " dB";
        previous = d;
    }
    EXPECT_GT(previous.distortion, 0.1);
    // The curve is asymmetric: even harmonics too.
    EXPECT_GT(previous.secondHarmonic, 0.01);
}

}  // namespace
