#pragma once

// Our tonewheel generator: one synchronous motor drives twelve shafts, one
// per pitch class, each through its own pair of gears; every shaft carries
// the wheels of its pitch class, one per octave, the lowest with two teeth
// and each octave up with twice as many. The gears approximate the steps of
// equal temperament with whole teeth, so the wheels depart from it slightly,
// and the octaves on one shaft are exact and locked in phase.
namespace WheelModel {

constexpr int kWheels = 91;
constexpr int kPitchClasses = 12;
constexpr int kFirstNote = 24;  // MIDI note of wheel 0
constexpr int kLowestTeeth = 2;
constexpr double kMotorTurnsPerSecond = 20.0;
// The waves are lifted against the engine's core low-pass, up to some 40
// times at the top; they are written this much smaller, within the loader's
// bound on samples, and the contact levels carry the gain.
constexpr double kWaveHeadroom = 16.0;

struct GearPair {
    int driving;  // teeth on the motor side
    int driven;  // teeth on the shaft
};

// C, C#, D, ... B.
constexpr GearPair kGears[kPitchClasses] = {
    {76, 93},
    {84, 97},
    {56, 61},
    {35, 36},
    {34, 33},
    {107, 98},
    {89, 77},
    {109, 89},
    {48, 37},
    {22, 16},
    {67, 46},
    {105, 68},
};

constexpr int pitchClass(int wheel)
{
    return wheel % kPitchClasses;
}
constexpr int octave(int wheel)
{
    return wheel / kPitchClasses;
}
constexpr int note(int wheel)
{
    return kFirstNote + wheel;
}
constexpr int teeth(int wheel)
{
    return kLowestTeeth << octave(wheel);
}

// Turns per second of a pitch class's shaft.
constexpr double shaftTurnsPerSecond(int pitchClass)
{
    return kMotorTurnsPerSecond * kGears[pitchClass].driving / kGears[pitchClass].driven;
}

// The frequency a wheel sounds, in Hz.
constexpr double frequency(int wheel)
{
    return shaftTurnsPerSecond(pitchClass(wheel)) * teeth(wheel);
}

}  // namespace WheelModel
