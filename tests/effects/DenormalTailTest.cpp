#include <gtest/gtest.h>

#include <cmath>
#include <xmmintrin.h>

#include "EffectsRig.h"
#include "Q9ParameterTable.h"
#include "SoundAnalysis.h"

namespace {

// Runs a test body with flush-to-zero and denormals-are-zero off, so that
// only the stages' own guards keep their states out of denormal numbers.
class WithoutFlushToZero {
public:
    WithoutFlushToZero() : saved(_mm_getcsr()) { _mm_setcsr(saved & ~0x8040u); }
    ~WithoutFlushToZero() { _mm_setcsr(saved); }

private:
    unsigned saved;
};

template <std::size_t N> int subnormals(const float (&values)[N])
{
    int n = 0;
    for (float v : values)
        n += std::fpclassify(v) == FP_SUBNORMAL;
    return n;
}

// Every effect stage on, a chord released, then a long silent tail: no
// state of the stages decays into a denormal number.
TEST(DenormalGuards, StatesNeverTurnDenormalInALongSilentTail)
{
    WithoutFlushToZero guard;
    EffectsRig rig;
    const int chord[] = {36, 48, 55, 60, 64, 67, 72, 79, 84, 91};
    for (int key : chord)
        rig.hold(key, 3);
    rig.setVibrato(3.0f, 0.5f);
    rig.set(q9param::kDriveOn, 1.0f);
    rig.set(q9param::kDrive, 1.0f);  // 15 dB
    rig.set(q9param::kExpression, 0.45f);
    rig.setRotary(0.5f, 0.5f, 0.5f, 0.5f);
    rig.render(1.0);
    for (int key : chord)
        rig.engine->setKeyVelocity(0, key, 0);
    const Stereo tail = rig.render(30.0);

    const Q9AudioData& e = *rig.engine;
    const float states[] = {e.scanner.prev, e.output.bodyBand, e.output.bodyLow, e.drive.state, e.drive.meter,
        e.output.brightBand, e.output.brightLow, e.rotor.carry.xoverBand, e.rotor.carry.xoverLow,
        e.rotor.carry.hornToneBand, e.rotor.carry.hornToneLow, e.rotor.carry.drumToneBand, e.rotor.carry.drumToneLow,
        e.rotor.carry.hornBand[0], e.rotor.carry.hornLow[0], e.rotor.carry.hornBand[1], e.rotor.carry.hornLow[1],
        e.rotor.carry.hornBand[2], e.rotor.carry.hornLow[2], e.rotor.carry.hornBand[3], e.rotor.carry.hornLow[3],
        e.rotor.carry.hornPosition[0], e.rotor.carry.hornPosition[2], e.rotor.carry.drumPosition[0],
        e.rotor.carry.drumPosition[2], e.rotor.horn.speed, e.rotor.drum.speed, e.rotor.horn.display,
        e.rotor.drum.display, e.output.filterState};
    EXPECT_EQ(subnormals(states), 0);
    EXPECT_EQ(subnormals(e.scanner.ring), 0);
    EXPECT_EQ(subnormals(e.rotor.horn.ring), 0);
    EXPECT_EQ(subnormals(e.rotor.drum.ring), 0);
    const std::span<const float> last = std::span(tail.left).last(48000);
    // Silent: both sides of the overdrive's curve meet at 0, so its memory
    // settles there (to some 1e-9 at the output), not at a constant.
    EXPECT_LT(sound::rms(last), 1e-5);
    int quiet = 0;
    for (float s : last)
        quiet += std::fpclassify(s) == FP_SUBNORMAL;
    EXPECT_EQ(quiet, 0);
}

}  // namespace
