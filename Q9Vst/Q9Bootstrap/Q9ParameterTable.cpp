/*
 * Holds the parameter table and a 128-entry map from incoming controller number to what that
 * controller moves, built from the table at compile time. The map replaces a search of the table
 * at every control change. q9OutController reads the table, and q9ControllerTarget reads the map.
 * Both return a neutral answer for numbers outside their range.
 */
#include "Q9ParameterTable.h"

// The names are stored exactly as hosts show them, double blanks included.
constexpr std::array<Q9ParameterInfo, kQ9ParameterCount> kQ9Parameters = {{
    {"Pd 16", 33, 41, false},
    {"Pd5 1/3", 34, 43, false},
    {"Pd 8", 35, 42, false},
    {"Pd 4", 36, 44, false},
    {"Pd2 2/3", 37, 45, false},
    {"Pd 2", 38, 46, false},
    {"Lo 16", 21, 32, false},
    {"Lo5 1/3", 22, 34, false},
    {"Lo 8", 23, 33, false},
    {"Lo 4", 24, 35, false},
    {"Lo2 2/3", 25, 36, false},
    {"Lo 2", 26, 37, false},
    {"Lo1 3/5", 27, 38, false},
    {"Lo1 1/3", 28, 39, false},
    {"Lo 1", 29, 40, false},
    {"Up 16", 12, 20, false},
    {"Up5 1/3", 13, 22, false},
    {"Up 8", 14, 21, false},
    {"Up 4", 15, 23, false},
    {"Up2 2/3", 16, 24, false},
    {"Up 2", 17, 25, false},
    {"Up1 3/5", 18, 26, false},
    {"Up1 1/3", 19, 27, false},
    {"Up 1", 20, 28, false},
    {"RotatSpd", 1, 65, true},
    {"Express", 11, 11, false},
    {"Low Vib", 30, 30, true},
    {"Up  Vib", 31, 31, true},
    {"Perc On", 66, 66, true},
    {"DriveOn", 67, 67, true},
    {"Rot  On", 68, 68, true},
    {"Vel  On", 69, 69, true},
    {"PercVol", 70, 70, false},
    {"PercDcy", 71, 71, false},
    {"PercHar", 72, 72, false},
    {"Vib Mix", 73, 73, false},
    {"VibDpth", 74, 74, false},
    {"KeyClck", 75, 75, false},
    {"Drive", 76, 76, false},
    {"Volume", 7, 7, false},
    {"Body", 78, 78, false},
    {"Bright", 79, 79, false},
    {"TrebSlo", 81, 81, false},
    {"TrebFst", 82, 82, false},
    {"TrebAcc", 83, 83, false},
    {"TrebTon", 80, 80, false},
    {"BassSlo", 91, 91, false},
    {"BassFst", 92, 92, false},
    {"BassAcc", 93, 93, false},
    {"BassTon", 90, 90, false},
    {"Balance", 8, 8, false},
    {"Pan", 10, 10, false},
    {"Spread", 9, 9, false},
    {"Distnce", 3, 3, false},
}};

namespace {

// This controller selects the tonewheel set and moves no parameter. The parameter scan stops below
// it.
constexpr int kTonewheelSetController = 100;
// This is the lowest inController in the table (Distnce), so the scan misses no parameter.
constexpr int kLowestMappedController = 3;
constexpr int kControllers = 128;

// What each controller number moves, found once when the plug-in is built
// rather than searched for at every control change.
constexpr std::array<Q9ControllerTarget, kControllers> kControllerTargets = [] {
    std::array<Q9ControllerTarget, kControllers> targets {};
    // Unlisted controllers, including 0..2 and those above 100, move nothing.
    targets.fill({Q9ControllerTarget::kNone, 0});
    for (int controller = kLowestMappedController; controller < kTonewheelSetController; ++controller) {
        for (int i = 0; i < kQ9ParameterCount; ++i) {
            // The first matching parameter wins. For example, controller 65 maps to RotatSpd at
            // index 24 as a switch.
            if (kQ9Parameters[i].inController == controller) {
                targets[controller] = {
                    kQ9Parameters[i].isSwitch ? Q9ControllerTarget::kSwitch : Q9ControllerTarget::kContinuous, i};
                break;
            }
        }
    }
    // Set after the scan, which never reaches 100, so no parameter entry is overwritten.
    targets[kTonewheelSetController] = {Q9ControllerTarget::kTonewheelSet, 0};
    return targets;
}();

}  // namespace

int q9OutController(int index)
{
    // For example, index 39 (Volume) is sent on controller 7.
    return index >= 0 && index < kQ9ParameterCount ? kQ9Parameters[index].outController : 0;
}

Q9ControllerTarget q9ControllerTarget(int controller)
{
    // Keeps negative and oversized numbers from indexing the map.
    if (controller < 0 || controller >= kControllers)
        return {Q9ControllerTarget::kNone, 0};
    return kControllerTargets[controller];
}
