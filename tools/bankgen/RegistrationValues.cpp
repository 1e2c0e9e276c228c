/*
 * Turns one Registration into a complete Q9Program. Drawbar digit strings become values on the
 * upper drawbars' scale. The percussion and scanner enums are split into the separate switches and
 * levels they stand for. Drive, rotary and click become their own parameters, and the Volume comes
 * from volumeFor. The shared voicing table is written last, so it overrides any earlier value at
 * the same index.
 */
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "Q9ParameterUnits.h"
#include "Registrations.h"

namespace {
using namespace q9param;

// The cabinet and output settings every registration shares.
constexpr struct {
    int index;
    float value;
} kVoicing[] = {
    {kExpression, 1.0f},
    {kVelocityOn, 0.0f},
    {kBody, 0.4f},
    {kBright, 0.7f},
    {kHornSlow, 0.55f},
    {kHornFast, 0.53f},
    {kHornAcceleration, 0.6f},
    {kHornTone, 0.5f},
    {kDrumSlow, 0.45f},
    {kDrumFast, 0.45f},
    {kDrumAcceleration, 0.55f},
    {kDrumTone, 0.5f},
    {kBalance, 0.5f},
    {kPan, 0.5f},
    {kSpread, 0.6f},
    {kDistance, 0.3f},
};

// Maps a drawbar step to a parameter value through the upper drawbars' scale. The lower and pedal
// drawbars and the percussion harmonic use it too, so they rely on sharing that scale.
float drawbarValue(int position)
{
    return q9ParameterValue(kUpperDrawbars, float(position));
}

// Writes one parameter per character to consecutive indices from first, so the string's length
// sets how many drawbars are written. The digits are read as steps from '0'.
void setDrawbars(Q9Program& program, int first, const char* digits)
{
    for (int i = 0; digits[i] != '\0'; ++i)
        program.setValue(first + i, drawbarValue(digits[i] - '0'));
}

void setPercussion(Q9Program& program, Percussion percussion)
{
    using P = Percussion;
    // Each enum value sets up to three independent flags. For example, thirdSoft gives third and
    // soft, and not slow.
    const bool third = percussion == P::third || percussion == P::thirdSoft || percussion == P::thirdSlow;
    const bool soft = percussion == P::secondSoft || percussion == P::thirdSoft;
    const bool slow = percussion == P::secondSlow || percussion == P::thirdSlow;
    program.setValue(kPercussionOn, percussion == P::off ? 0.0f : 1.0f);
    // The harmonic names the upper drawbar whose pitch sounds: 2 2/3' or 4'.
    constexpr int kTwoAndTwoThirdsFoot = 4, kFourFoot = 3;
    // The harmonic is stored as the position of the matching drawbar: 4 for the third harmonic, 3
    // for the second.
    program.setValue(kPercussionHarmonic, drawbarValue(third ? kTwoAndTwoThirdsFoot : kFourFoot));
    program.setValue(kPercussionVolume, soft ? 0.3f : 0.6f);
    program.setValue(kPercussionDecay, slow ? 0.6f : 0.25f);
}

void setScanner(Q9Program& program, Scanner scanner)
{
    // Depth cycles 1 to 3 inside each half. Mode 5 gives chorus with depth (5 - 1) % 3 + 1 = 2;
    // off keeps depth 3.
    const int mode = int(scanner);  // 0 off, 1..3 vibrato, 4..6 chorus
    const bool on = mode != 0;
    const bool chorus = mode >= 4;
    const int depth = on ? (mode - 1) % 3 + 1 : 3;
    program.setValue(kUpperVibrato, on ? 1.0f : 0.0f);
    program.setValue(kLowerVibrato, on ? 1.0f : 0.0f);
    // Full mix for vibrato. Chorus, and also off, get an even mix of 0.5.
    program.setValue(kVibratoMix, chorus || !on ? 0.5f : 1.0f);
    program.setValue(kVibratoDepth, q9ParameterValue(kVibratoDepth, float(depth)));
}
}  // namespace

Q9Program programFor(const Registration& registration)
{
    Q9Program program;
    program.setName(registration.name);
    setDrawbars(program, kUpperDrawbars, registration.upper);
    setDrawbars(program, kLowerDrawbars, registration.lower);
    setDrawbars(program, kPedalDrawbars, registration.pedal);
    setPercussion(program, registration.percussion);
    setScanner(program, registration.scanner);
    program.setValue(kDriveOn, registration.drive > 0 ? 1.0f : 0.0f);
    // Drive steps map linearly from 0.30: drive 3 gives (30 + 21) / 100 = 0.51. With drive 0 the
    // value is still 0.30, but kDriveOn is 0.
    program.setValue(kDrive, float(30 + 7 * registration.drive) / 100.0f);
    program.setValue(kRotorOn, registration.rotary == Rotary::off ? 0.0f : 1.0f);
    program.setValue(kRotorSpeed, registration.rotary == Rotary::fast ? 1.0f : 0.0f);
    // Click steps 0 to 10 become 0.0 to 1.0.
    program.setValue(kKeyClick, float(registration.click) / 10.0f);
    program.setValue(kVolume, volumeFor(registration));
    for (const auto& setting : kVoicing)
        program.setValue(setting.index, setting.value);
    return program;
}
