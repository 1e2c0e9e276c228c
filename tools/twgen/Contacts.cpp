#include <cmath>

#include "Scatter.h"
#include "SetRecipe.h"
#include "SetTables.h"
#include "TonewheelSet.h"
#include "WheelModel.h"

namespace {

// Semitones above the key of 16', 5 1/3', 8', 4', 2 2/3', 2', 1 3/5',
// 1 1/3' and 1'; the pedal has the first six.
constexpr int kFootage[TonewheelSet::kManualDrawbars] = {-12, 7, 0, 12, 19, 24, 28, 31, 36};
constexpr float kManualLevel = 0.7f;
constexpr float kPedalLevel[TonewheelSet::kPedalDrawbars] = {0.8f, 0.5f, 0.7f, 0.5f, 0.4f, 0.4f};

constexpr int kLowestNote = WheelModel::kFirstNote;
constexpr int kHighestNote = WheelModel::kFirstNote + WheelModel::kWheels - 1;

// A contact that would need a wheel above or below the generator takes the
// one an octave (or more) nearer, as the organ's wiring folds back.
int foldedWheel(int note)
{
    while (note > kHighestNote)
        note -= 12;
    while (note < kLowestNote)
        note += 12;
    return note - kLowestNote;
}

// The resistors between wheels and contacts even the generator out, with
// the lowest wheels a little soft and the treble tapering away.
double taperDb(int note)
{
    if (note < 36)
        return -1.5 + 0.125 * (note - 24);
    if (note <= 72)
        return 0.0;
    return -0.12 * (note - 72);
}

template <int Drawbars>
void wire(const SetRecipe& recipe, uint32_t part, int32_t (&wheels)[Drawbars][TonewheelSet::kKeys],
    float (&levels)[Drawbars][TonewheelSet::kKeys], const float* baseLevel)
{
    Scatter scatter(recipe.seed, part);
    for (int d = 0; d < Drawbars; ++d)
        for (int key = 0; key < TonewheelSet::kKeys; ++key) {
            const int wheel = foldedWheel(key + kFootage[d]);
            const double db = taperDb(WheelModel::note(wheel)) + recipe.contactScatterDb * scatter.next();
            wheels[d][key] = wheel;
            levels[d][key] = float(baseLevel[d] * WheelModel::kWaveHeadroom * std::pow(10.0, db / 20.0));
        }
}

}  // namespace

void wireContacts(const SetRecipe& recipe, TonewheelSet& set)
{
    float manual[TonewheelSet::kManualDrawbars];
    for (float& level : manual)
        level = kManualLevel;
    wire(recipe, 2000u, set.manualKeyWheel, set.manualKeyLevel, manual);
    wire(recipe, 3000u, set.pedalKeyWheel, set.pedalKeyLevel, kPedalLevel);
    // The big magnets of the bass wheels hold their level under load better.
    for (int wheel = 0; wheel < WheelModel::kWheels; ++wheel)
        set.wheelLoad[wheel] = float(recipe.wheelLoad * (1.4 - 0.8 * wheel / (WheelModel::kWheels - 1)));
}
