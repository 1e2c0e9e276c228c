#pragma once

#include <array>

// The 54 automatable parameters: the name the host sees (which doubles as the
// label), the controller number a move of the parameter is sent out with, and
// the controller number that moves it when it comes in on MIDI channel 1.
// Incoming switches turn on at a controller value of 64.
struct Q9ParameterInfo {
    const char* name;
    int outController;
    int inController;
    bool isSwitch;
};

constexpr int kQ9ParameterCount = 54;

// Where each parameter stands in the table; the drawbars run from the
// longest footage to the shortest.
namespace q9param {
enum Index : int {
    kPedalDrawbars = 0,
    kLowerDrawbars = 6,
    kUpperDrawbars = 15,
    kRotorSpeed = 24,
    kExpression,
    kLowerVibrato,
    kUpperVibrato,
    kPercussionOn,
    kDriveOn,
    kRotorOn,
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
    kHornAcceleration,
    kHornTone,
    kDrumSlow,
    kDrumFast,
    kDrumAcceleration,
    kDrumTone,
    kBalance,
    kPan,
    kSpread,
    kDistance,
};

// A drawbar's place in its manual's group (the pedal's six are the first
// six of these), to add to the group's first index.
constexpr int kSixteenFoot = 0;
constexpr int kFiveAndAThirdFoot = 1;
constexpr int kEightFoot = 2;
constexpr int kFourFoot = 3;
constexpr int kTwoAndTwoThirdsFoot = 4;
constexpr int kTwoFoot = 5;
constexpr int kOneAndThreeFifthsFoot = 6;
constexpr int kOneAndAThirdFoot = 7;
constexpr int kOneFoot = 8;
}  // namespace q9param
static_assert(q9param::kDistance + 1 == kQ9ParameterCount);

extern const std::array<Q9ParameterInfo, kQ9ParameterCount> kQ9Parameters;

// The controller number that parameter `index` is sent out with; 0 (never
// sent) for indices outside 0..53.
int q9OutController(int index);

// What an incoming controller (after the channel offsets) moves: a parameter
// with its kind, or the tonewheel-set choice.
struct Q9ControllerTarget {
    enum Kind { kNone, kContinuous, kSwitch, kTonewheelSet };
    Kind kind;
    int parameter;  // for kContinuous and kSwitch
};

Q9ControllerTarget q9ControllerTarget(int controller);
