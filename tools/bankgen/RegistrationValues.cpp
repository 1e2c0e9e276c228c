#include "Registrations.h"

namespace {
// Parameter indices of the plug-in.
enum : int {
    kPedalDrawbars = 0,
    kLowerDrawbars = 6,
    kUpperDrawbars = 15,
    kRotorSpeed = 24,
    kExpression,
    kLowerVibrato,
    kUpperVibrato,
    kPercussionOn,
    kDriveOn,
    kRotaryOn,
    kVelocityOn,
    kPercussionVolume,
    kPercussionDecay,
    kPercussionHarmonic,
    kVibratoMix,
    kVibratoDepth,
    kKeyClick,
    kDrive,
    kVolume,
    kBody,
    kBright,
    kHornSlow,
    kHornFast,
    kHornAccel,
    kHornTone,
    kDrumSlow,
    kDrumFast,
    kDrumAccel,
    kDrumTone,
    kBalance,
    kPan,
    kSpread,
    kDistance
};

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
    {kHornAccel, 0.6f},
    {kHornTone, 0.5f},
    {kDrumSlow, 0.45f},
    {kDrumFast, 0.45f},
    {kDrumAccel, 0.55f},
    {kDrumTone, 0.5f},
    {kBalance, 0.5f},
    {kPan, 0.5f},
    {kSpread, 0.6f},
    {kDistance, 0.3f},
};

void setDrawbars(Q9Program& program, int first, const char* digits)
{
    for (int i = 0; digits[i] != '\0'; ++i)
        program.setValue(first + i, float(digits[i] - '0') / 8.0f);
}

void setPercussion(Q9Program& program, Percussion percussion)
{
    using P = Percussion;
    const bool third = percussion == P::third || percussion == P::thirdSoft || percussion == P::thirdSlow;
    const bool soft = percussion == P::secondSoft || percussion == P::thirdSoft;
    const bool slow = percussion == P::secondSlow || percussion == P::thirdSlow;
    program.setValue(kPercussionOn, percussion == P::off ? 0.0f : 1.0f);
    // The harmonic names the upper drawbar whose pitch sounds: 4' or 2 2/3'.
    program.setValue(kPercussionHarmonic, third ? 4.0f / 8.0f : 3.0f / 8.0f);
    program.setValue(kPercussionVolume, soft ? 0.3f : 0.6f);
    program.setValue(kPercussionDecay, slow ? 0.6f : 0.25f);
}

void setScanner(Q9Program& program, Scanner scanner)
{
    const int mode = int(scanner);  // 0 off, 1..3 vibrato, 4..6 chorus
    const bool on = mode != 0;
    const bool chorus = mode >= 4;
    const int depth = on ? (mode - 1) % 3 + 1 : 3;
    program.setValue(kUpperVibrato, on ? 1.0f : 0.0f);
    program.setValue(kLowerVibrato, on ? 1.0f : 0.0f);
    program.setValue(kVibratoMix, chorus || !on ? 0.5f : 1.0f);
    program.setValue(kVibratoDepth, float(depth) * 0.25f);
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
    program.setValue(kDrive, float(30 + 7 * registration.drive) / 100.0f);
    program.setValue(kRotaryOn, registration.rotary == Rotary::off ? 0.0f : 1.0f);
    program.setValue(kRotorSpeed, registration.rotary == Rotary::fast ? 1.0f : 0.0f);
    program.setValue(kKeyClick, float(registration.click) / 10.0f);
    program.setValue(kVolume, volumeFor(registration));
    for (const auto& setting : kVoicing)
        program.setValue(setting.index, setting.value);
    return program;
}
