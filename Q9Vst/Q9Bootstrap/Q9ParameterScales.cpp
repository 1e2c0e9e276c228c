/*
 * Gives each parameter one scale row and converts both ways between its 0..1 value and engine
 * units. The drawbar and onOff helpers build the rows that many parameters share, while the others
 * are written out in place. A compile-time check ties each row to its position in the array.
 * q9ParameterUnits and q9ParameterValue look the row up directly by index and switch on its kind,
 * and only the linear kind uses offset.
 */
#include "Q9ParameterScales.h"

#include "Q9ParameterUnits.h"

namespace {

using namespace q9param;
using enum Q9ScaleKind;

constexpr Q9ParameterScale drawbar(int index)
{
    // The scale is the number of positions and the offset is 0, so truncating value times scale
    // yields the position.
    return {index, kDrawbarPosition, float(kQ9DrawbarPositions), 0.0f, "position"};
}

constexpr Q9ParameterScale onOff(int index)
{
    // The switch conversions never read scale or offset. These numbers only fill the row.
    return {index, kSwitch, 1.0f, 0.0f, "on"};
}

}  // namespace

// Speeds are rotor turns per second, tones and accelerations the MIDI note
// of a corner frequency, levels and shares plain factors.
constexpr std::array<Q9ParameterScale, kQ9ParameterCount> kQ9ParameterScales = {{
    drawbar(kPedalDrawbars + 0),
    drawbar(kPedalDrawbars + 1),
    drawbar(kPedalDrawbars + 2),
    drawbar(kPedalDrawbars + 3),
    drawbar(kPedalDrawbars + 4),
    drawbar(kPedalDrawbars + 5),
    drawbar(kLowerDrawbars + 0),
    drawbar(kLowerDrawbars + 1),
    drawbar(kLowerDrawbars + 2),
    drawbar(kLowerDrawbars + 3),
    drawbar(kLowerDrawbars + 4),
    drawbar(kLowerDrawbars + 5),
    drawbar(kLowerDrawbars + 6),
    drawbar(kLowerDrawbars + 7),
    drawbar(kLowerDrawbars + 8),
    drawbar(kUpperDrawbars + 0),
    drawbar(kUpperDrawbars + 1),
    drawbar(kUpperDrawbars + 2),
    drawbar(kUpperDrawbars + 3),
    drawbar(kUpperDrawbars + 4),
    drawbar(kUpperDrawbars + 5),
    drawbar(kUpperDrawbars + 6),
    drawbar(kUpperDrawbars + 7),
    drawbar(kUpperDrawbars + 8),
    onOff(kRotorSpeed),
    {kExpression, kLinear, 0.02f, 0.0f, "gain"},
    {kLowerVibrato, kLinear, 1.0f, 0.0f, "share"},
    {kUpperVibrato, kLinear, 1.0f, 0.0f, "share"},
    onOff(kPercussionOn),
    onOff(kDriveOn),
    onOff(kRotorOn),
    onOff(kVelocityOn),
    {kPercussionVolume, kLinear, 21.0f, 10.2f, "dB"},
    {kPercussionDecay, kLinear, 45.0f, 19.0f, "dB"},
    drawbar(kPercussionHarmonic),
    {kVibratoMix, kLinear, 1.0f, 0.0f, "share"},
    {kVibratoDepth, kLinear, kQ9VibratoDepths, 0.0f, "depth"},
    {kKeyClick, kLinear, 0.7f, 0.0f, "gain"},
    {kDrive, kLinear, 30.0f, -15.0f, "dB"},
    {kVolume, kLinear, 0.327f, 0.0f, "gain"},
    {kBody, kLinear, 28.0f, -10.0f, "dB"},
    {kBright, kLinear, 35.0f, 90.0f, "note"},
    {kHornSlow, kLinear, 1.44f, 0.0f, "Hz"},
    {kHornFast, kLinear, 10.36f, 1.44f, "Hz"},
    {kHornAcceleration, kLinear, 90.0f, -90.0f, "note"},
    {kHornTone, kLinear, 40.0f, 75.0f, "note"},
    {kDrumSlow, kLinear, 1.44f, 0.0f, "Hz"},
    {kDrumFast, kLinear, 9.56f, 1.44f, "Hz"},
    {kDrumAcceleration, kLinear, 90.0f, -121.0f, "note"},
    {kDrumTone, kLinear, 40.0f, 39.2f, "note"},
    {kBalance, kLinear, 1.0f, 0.0f, "share"},
    {kPan, kLinear, 1.0f, 0.0f, "share"},
    {kSpread, kLinear, 64.0f, 0.0f, "phase"},
    // The nearer, the more: the engine takes the distance's complement.
    {kDistance, kLinear, -1.0f, 1.0f, "share"},
}};

// The lambda runs at compile time. A missing, extra or swapped row puts some index out of place
// and stops the build.
static_assert(
    [] {
        for (int i = 0; i < kQ9ParameterCount; ++i)
            if (kQ9ParameterScales[std::size_t(i)].index != i)
                return false;
        return true;
    }(),
    "each row stands at its parameter's index");

float q9ParameterUnits(int index, float value)
{
    const Q9ParameterScale& s = kQ9ParameterScales[std::size_t(index)];
    switch (s.kind) {
    case kDrawbarPosition:
        // Truncation toward zero, so only a value of exactly 1 reaches the top position.
        return float(int(value * s.scale));
    case kSwitch:
        return value > 0.0f ? 1.0f : 0.0f;
    case kLinear:
        break;
    }
    // For example, kHornFast at 0.5 gives 0.5 × 10.36 + 1.44 = 6.62 Hz. The negative scale of
    // kDistance turns 0.25 into 0.75.
    return value * s.scale + s.offset;
}

float q9ParameterValue(int index, float units)
{
    const Q9ParameterScale& s = kQ9ParameterScales[std::size_t(index)];
    switch (s.kind) {
    case kDrawbarPosition:
        // Whole positions map straight back: position 3 gives 3 / scale.
        return units / s.scale;
    case kSwitch:
        // Any positive number of units counts as on.
        return units > 0.0f ? 1.0f : 0.0f;
    case kLinear:
        break;
    }
    // For example, kBright at note 107 gives (107 − 90) / 35 ≈ 0.486, and kDistance at 0.75 gives
    // (0.75 − 1) / −1 = 0.25.
    return (units - s.offset) / s.scale;
}
