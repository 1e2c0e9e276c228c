// How parameter values reach the engine: in its units, limited to 0..1,
// from the host's thread only at the audio thread's next block, and the
// hidden vibrato mode with its echo.
#include "OrganRig.h"
#include "Q9ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Index of the upper manual's eight-foot drawbar, the start of the upper drawbar block plus the
// foot offset; the first and third tests use it.
constexpr int kUpEight = q9param::kUpperDrawbars + q9param::kEightFoot;
using namespace q9param;

// A setting applied while the organ is suspended, so that it lands at once.
struct Suspended {
    // The constructor sends effMainsChanged with 0 to suspend, and the destructor sends 1 to
    // resume. Checks made while the guard is alive therefore see settings applied at once. The
    // resume runs only at the end of the enclosing scope.
    explicit Suspended(OrganRig& rig) : rig(rig) { rig.host.dispatch(effMainsChanged, 0, 0); }
    ~Suspended() { rig.host.dispatch(effMainsChanged, 0, 1); }
    OrganRig& rig;
};

// Contrasts the two paths: the host's edit buffer takes the value at once, while the engine's gain
// stays at step 0 until a rendered block picks up the change.
TEST(ParameterApplication, AnotherThreadsChangeWaitsForTheNextBlock)
{
    OrganRig rig;
    Q9AudioData& engine = rig.engine();
    // Drawbar gain table indexed by position 0..8. The expectations compare against its entries
    // rather than fixed numbers, so they hold for any tonewheel set.
    const float* steps = engine.tonewheelSet().drawbarSteps;
    rig.host.setParameter(kUpEight, 1.0f);
    EXPECT_EQ(rig.host.getParameter(kUpEight), 1.0f) << "the edit buffer has it at once";
    EXPECT_EQ(engine.upperDrawbarGain[kEightFoot], steps[0]) << "the engine only at the block start";
    rig.host.render(16);
    EXPECT_EQ(engine.upperDrawbarGain[kEightFoot], steps[8]);

    // From here to the end of the test the organ is suspended, so 0.5 reaches the engine without a
    // render: 0.5 × 8 = step 4.
    Suspended off(rig);
    rig.host.setParameter(kUpEight, 0.5f);
    EXPECT_EQ(engine.upperDrawbarGain[kEightFoot], steps[4]) << "while suspended, at once";
}

// One row: the value fed in and what getParameter must then answer.
struct Limit {
    float value;
    float stored;  // NaN: the old value stays
};

TEST(ParameterApplication, ValuesAreLimitedToZeroToOneAndNaNIsIgnored)
{
    // 1.5 and infinity clamp to 1, -3 clamps to 0, and NaN leaves the 0.25 set just before it in
    // place.
    const Limit limits[] = {{1.5f, 1.0f}, {-3.0f, 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.25f}};
    for (const Limit& l : limits) {
        OrganRig rig;
        Suspended off(rig);
        // Sets 0.25 first on every index so the NaN row has a known old value to keep.
        for (int i = 0; i < kQ9ParameterCount; ++i) {
            rig.host.setParameter(i, 0.25f);
            rig.host.setParameter(i, l.value);
            EXPECT_EQ(rig.host.getParameter(i), l.stored) << "parameter " << i << " value " << l.value;
        }
        Q9AudioData& engine = rig.engine();
        // After each row's last value the engine fields stay in range: the percussion harmonic is
        // at most 8 and the drawbar gain is finite.
        EXPECT_LE(engine.transients.percussionHarmonic, 8);
        EXPECT_TRUE(std::isfinite(engine.upperDrawbarGain[0]));
    }
}

TEST(ParameterApplication, DrawbarsStepThroughTheSetsNinePositions)
{
    OrganRig rig;
    Suspended off(rig);
    Q9AudioData& engine = rig.engine();
    const float* steps = engine.tonewheelSet().drawbarSteps;
    // The position is the value times 8, truncated: 0.124 gives 0.992 and so step 0, 0.125 gives
    // step 1, and 0.999 gives 7.992 and so step 7. Only 1.0 reaches step 8.
    const std::pair<float, int> positions[] = {{0.0f, 0}, {0.124f, 0}, {0.125f, 1}, {0.999f, 7}, {1.0f, 8}};
    for (const auto& [value, step] : positions) {
        for (int bar = 0; bar < 9; ++bar) {
            rig.host.setParameter(kUpperDrawbars + bar, value);
            rig.host.setParameter(kLowerDrawbars + bar, value);
            // The pedal has six drawbars, so its indices stop at bar 5.
            if (bar < 6)
                rig.host.setParameter(kPedalDrawbars + bar, value);
            EXPECT_EQ(engine.upperDrawbarGain[bar], steps[step]) << value;
            EXPECT_EQ(engine.lowerDrawbarGain[bar], steps[step]) << value;
            if (bar < 6) {
                EXPECT_EQ(engine.pedalDrawbarGain[bar], steps[step]) << value;
            }
        }
    }
    // rebuildWheelMix is called before each check so that mixDirty starts from 0. The value 0.999
    // moves the drawbar from step 8 (set by the loop's last 1.0) to step 7, which marks the mix
    // dirty. The value 0.9 is 7.2, still step 7, so the mix stays clean.
    engine.rebuildWheelMix();
    rig.host.setParameter(kUpEight, 0.999f);
    EXPECT_EQ(engine.mixDirty.load(), 1);
    engine.rebuildWheelMix();
    rig.host.setParameter(kUpEight, 0.9f);
    EXPECT_EQ(engine.mixDirty.load(), 0) << "the same step leaves the mix alone";
}

// One row: parameter index, value to set, a reader for the engine field, and the engine-unit value
// expected.
struct Unit {
    const char* what;
    int index;
    float value;
    std::function<float(const Q9AudioData&)> field;
    float expected;
};

TEST(ParameterApplication, ValuesBecomeEngineUnits)
{
    // Worked rows: the vibrato mix at 0.25 leaves 1 − 0.25 = 0.75 dry, times 1.2589 (10^(2/20),
    // about +2 dB). The body at 1.0 is 10^(18/20) − 1 ≈ 6.94. The volume at 1.0 is 0.327.
    const Unit units[] = {
        {"expression", 25, 0.5f, [](const Q9AudioData& d) { return d.output.expression; }, 0.01f},
        {"lower vibrato", 26, 1.0f, [](const Q9AudioData& d) { return d.lowerVibrato; }, 1.0f},
        {"upper vibrato", 27, 0.0f, [](const Q9AudioData& d) { return d.upperVibrato; }, 0.0f},
        {"percussion", 28, 1.0f, [](const Q9AudioData& d) { return float(d.transients.percussionOn); }, 1.0f},
        {"velocity", 31, 0.2f, [](const Q9AudioData& d) { return float(d.velocityOn); }, 1.0f},
        {"percussion volume", 32, 1.0f, [](const Q9AudioData& d) { return d.transients.percussionVolumeDb; }, 31.2f},
        {"percussion decay", 33, 0.0f, [](const Q9AudioData& d) { return d.transients.percussionDecay; }, 19.0f},
        {"percussion harmonic", 34, 0.3f, [](const Q9AudioData& d) { return float(d.transients.percussionHarmonic); },
            2.0f},
        {"vibrato mix", 35, 0.25f, [](const Q9AudioData& d) { return d.scanner.dryGain; }, 0.75f * 1.2589f},
        {"vibrato depth", 36, 1.0f, [](const Q9AudioData& d) { return d.scanner.depth; }, 4.0f},
        {"key click", 37, 1.0f, [](const Q9AudioData& d) { return d.transients.keyClickLevel; }, 0.7f},
        {"drive", 38, 1.0f, [](const Q9AudioData& d) { return d.drive.db; }, 15.0f},
        {"volume", 39, 1.0f, [](const Q9AudioData& d) { return d.output.volume; }, 0.327f},
        {"body", 40, 1.0f, [](const Q9AudioData& d) { return d.output.bodyGain; },
            std::pow(10.0f, 18.0f / 20.0f) - 1.0f},
        {"bright", 41, 0.0f, [](const Q9AudioData& d) { return d.output.brightNote; }, 90.0f},
        {"horn slow", 42, 1.0f, [](const Q9AudioData& d) { return d.rotor.horn.slowSpeed; }, 1.44f},
        {"horn fast", 43, 1.0f, [](const Q9AudioData& d) { return d.rotor.horn.fastSpeed; }, 11.8f},
        {"horn tone", 45, 1.0f, [](const Q9AudioData& d) { return d.rotor.horn.toneNote; }, 115.0f},
        {"drum slow", 46, 1.0f, [](const Q9AudioData& d) { return d.rotor.drum.slowSpeed; }, 1.44f},
        {"drum fast", 47, 1.0f, [](const Q9AudioData& d) { return d.rotor.drum.fastSpeed; }, 11.0f},
        {"drum tone", 49, 0.0f, [](const Q9AudioData& d) { return d.rotor.drum.toneNote; }, 39.2f},
        {"balance", 50, 0.3f, [](const Q9AudioData& d) { return d.rotor.balance; }, 0.3f},
        {"pan", 51, 0.7f, [](const Q9AudioData& d) { return d.rotor.pan; }, 0.7f},
        {"spread", 52, 1.0f, [](const Q9AudioData& d) { return d.rotor.spread; }, 64.0f},
        {"distance", 53, 0.25f, [](const Q9AudioData& d) { return d.rotor.distance; }, 0.75f},
    };
    // A single rig serves every row, and each row is checked right after its own setParameter.
    OrganRig rig;
    Suspended off(rig);
    for (const Unit& u : units) {
        rig.host.setParameter(u.index, u.value);
        // The tolerance is 0.1% of the expected value plus 1e-6, so rows expecting 0 still get a
        // nonzero margin.
        EXPECT_NEAR(u.field(rig.engine()), u.expected, 1e-3f * std::fabs(u.expected) + 1e-6f) << u.what;
    }
}

// Horn 0.045 Hz to 8.18 Hz, drum 0.0075 Hz to 1.36 Hz, as one-pole
// coefficients per scanner step of 9.0789 ms.
TEST(ParameterApplication, AccelerationsSpanTheirCornerFrequencies)
{
    OrganRig rig;
    Suspended off(rig);
    Q9AudioData& engine = rig.engine();
    // 2π (written as 6.283) times the 9.0789 ms scanner step. Dividing a one-pole coefficient by
    // it gives hertz: 8.176 Hz × 0.05704 ≈ 0.466.
    const double perStep = 6.283 * 0.009078941395433294;
    const struct {
        int index;
        float value;
        // A reference into the engine, so each read sees the value just set.
        const float& field;
        double hz;
    } ends[] = {{44, 0.0f, engine.rotor.horn.accel, 0.04515}, {44, 1.0f, engine.rotor.horn.accel, 8.176},
        {48, 0.0f, engine.rotor.drum.accel, 0.00754}, {48, 1.0f, engine.rotor.drum.accel, 1.36}};
    for (const auto& e : ends) {
        rig.host.setParameter(e.index, e.value);
        EXPECT_NEAR(e.field / perStep, e.hz, e.hz * 0.01) << e.index << " at " << e.value;
    }
}

TEST(ParameterApplication, RotorSpeedsFollowTheRotorSwitch)
{
    OrganRig rig;
    Suspended off(rig);
    Q9AudioData& engine = rig.engine();
    rig.host.setParameter(kRotorSpeed, 0.0f);
    // 99 is a sentinel: any write to the drum's target replaces it.
    engine.rotor.drum.targetSpeed = 99.0f;
    rig.host.setParameter(kHornSlow, 0.5f);  // while slow
    // The speed scales linearly from 0: horn slow at 1.0 is 1.44, so 0.5 gives 0.72. Likewise drum
    // slow 0.25 gives 0.36, and horn fast 0.0 gives 1.44.
    EXPECT_FLOAT_EQ(engine.rotor.horn.targetSpeed, 0.72f);
    EXPECT_FLOAT_EQ(engine.rotor.drum.targetSpeed, engine.rotor.drum.slowSpeed)
        << "the horn's slow speed resets the drum too";
    engine.rotor.horn.targetSpeed = 99.0f;
    rig.host.setParameter(kDrumSlow, 0.25f);
    EXPECT_FLOAT_EQ(engine.rotor.drum.targetSpeed, 0.36f);
    EXPECT_EQ(engine.rotor.horn.targetSpeed, 99.0f) << "the drum's slow speed touches only the drum";
    // Switching to fast moves both targets to their fast speeds.
    rig.host.setParameter(kRotorSpeed, 1.0f);
    EXPECT_EQ(engine.rotor.horn.targetSpeed, engine.rotor.horn.fastSpeed);
    EXPECT_EQ(engine.rotor.drum.targetSpeed, engine.rotor.drum.fastSpeed);
    rig.host.setParameter(kHornFast, 0.0f);  // while fast
    EXPECT_FLOAT_EQ(engine.rotor.horn.targetSpeed, 1.44f);
}

TEST(ParameterApplication, DriveMovedWhileOffKeepsTheOffGain)
{
    OrganRig rig;
    Suspended off(rig);
    Q9AudioData& engine = rig.engine();
    rig.host.setParameter(kDriveOn, 0.0f);
    engine.drive.meter = 0.01f;
    rig.host.setParameter(kDrive, 1.0f);
    // The drive setting records 15 dB, but while drive is off the gain is 0.0562 (10^(-25/20),
    // about -25 dB). The meter and the display value read 0.
    EXPECT_FLOAT_EQ(engine.drive.db, 15.0f);
    EXPECT_NEAR(engine.drive.gain, 0.0562f, 1e-4f);
    EXPECT_EQ(engine.drive.meter, 0.0f);
    EXPECT_EQ(engine.displayDrive.load(), 0.0f);
    rig.host.setParameter(kDriveOn, 1.0f);
    // Switching drive on applies the stored 15 dB: 10^(15/20) = 10^0.75.
    EXPECT_NEAR(engine.drive.gain, std::pow(10.0f, 0.75f), 0.01f);
}

TEST(ParameterApplication, VolumeDuringARotorSwitchWaitsForTheFadeBack)
{
    OrganRig rig;
    Suspended off(rig);
    Q9AudioData& engine = rig.engine();
    rig.host.setParameter(kRotorOn, 1.0f);
    // Turning the rotor on starts a switch, and the output fades to 0 during it.
    ASSERT_EQ(engine.rotor.switching, 1);
    rig.host.setParameter(kVolume, 0.5f);
    // The new volume is stored (0.5 × 0.327 = 0.1635), but the target stays 0 until the fade back.
    EXPECT_FLOAT_EQ(engine.output.volume, 0.1635f);
    EXPECT_EQ(engine.output.volumeTarget, 0.0f);
}

// Mode 5 (chorus, third depth) as the editor's knob sets it: mix and depth
// follow and go out as their controllers.
TEST(ParameterApplication, TheHiddenModeSetsMixAndDepthAndEchoesThem)
{
    OrganRig rig;
    // Not suspended, so render(64) is what applies the mode. It sets mix 0.5 and depth 0.75, and
    // the scanner depth becomes 0.75 × 4 = 3.
    rig.host.setParameter(Q9::kVibratoModeParameter, 1.0f);
    rig.host.render(64);
    EXPECT_EQ(rig.host.getParameter(Q9::kVibratoModeParameter), 1.0f);
    EXPECT_EQ(rig.host.getParameter(kVibratoMix), 0.5f);
    EXPECT_EQ(rig.host.getParameter(kVibratoDepth), 0.75f);
    EXPECT_FLOAT_EQ(rig.engine().scanner.depth, 3.0f);
    const auto& sent = rig.host.eventsFromPlugin();
    ASSERT_EQ(sent.size(), 2u);
    // Two control changes on channel 1: controller 73 carries 0.5 × 127 = 63.5 truncated to 63,
    // and controller 74 carries 0.75 × 127 = 95.25 truncated to 95.
    const int expected[2][3] = {{0xB0, 73, 63}, {0xB0, 74, 95}};
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(static_cast<unsigned char>(sent[i].midiData[b]), expected[i][b]) << i << " " << b;
}

TEST(ParameterApplication, MixAndDepthKeepTheHiddenModeInStep)
{
    OrganRig rig;
    rig.host.setParameter(kVibratoMix, 1.0f);
    rig.host.setParameter(kVibratoDepth, 0.5f);
    rig.host.render(64);
    // Mix 1.0 with depth 0.5 maps to mode value 0.4; lowering the mix to 0.5 maps to 0.6.
    EXPECT_FLOAT_EQ(rig.host.getParameter(Q9::kVibratoModeParameter), 0.4f) << "vibrato, second depth";
    rig.host.setParameter(kVibratoMix, 0.5f);
    rig.host.render(64);
    EXPECT_FLOAT_EQ(rig.host.getParameter(Q9::kVibratoModeParameter), 0.6f) << "chorus, second depth";
    // Setting mix and depth updates the mode parameter but sends no controller messages.
    EXPECT_TRUE(rig.host.eventsFromPlugin().empty()) << "only the mode itself echoes";
}

TEST(ParameterApplication, IndicesWithoutAParameterChangeNothing)
{
    OrganRig rig;
    Suspended off(rig);
    // Two ordinary parameters are read beforehand to show that out-of-range writes touch none of
    // them.
    const float before[] = {rig.host.getParameter(kLowerDrawbars + kFourFoot), rig.host.getParameter(kDistance)};
    // Negative, just past the table and far past it; the list skips 56.
    for (int index : {-5, 54, 55, 57, 58, 59, 60, 1000})
        rig.host.setParameter(index, 0.9f);
    EXPECT_EQ(rig.host.getParameter(kLowerDrawbars + kFourFoot), before[0]);
    EXPECT_EQ(rig.host.getParameter(kDistance), before[1]);
    EXPECT_EQ(rig.host.getParameter(Q9::kBankParameter), 0.0f) << "the bank stays";
}

}  // namespace
