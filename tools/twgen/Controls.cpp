#include <algorithm>
#include <cmath>
#include <numbers>

#include "Scatter.h"
#include "SetRecipe.h"
#include "SetTables.h"
#include "TonewheelSet.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Deepest delay of each scanner profile, in milliseconds.
constexpr double kScannerDepthMs[TonewheelSet::kScannerProfiles] = {0.30, 0.58, 0.92};

// 3 dB per drawbar step, silent at 0.
void drawbarSteps(TonewheelSet& set)
{
    set.drawbarSteps[0] = 0.0f;
    for (int p = 1; p < TonewheelSet::kDrawbarPositions; ++p)
        set.drawbarSteps[p] = float(std::pow(10.0, -3.0 * (TonewheelSet::kDrawbarPositions - 1 - p) / 20.0));
}

// The horn's pull towards and away from the listener over one turn: mostly a
// sine, leaning forward where the mouth faces the listener, peaking at +-1.
void rotorCurve(TonewheelSet& set)
{
    double curve[TonewheelSet::kRotorSteps];
    for (int i = 0; i < TonewheelSet::kRotorSteps; ++i) {
        const double a = kTwoPi * i / TonewheelSet::kRotorSteps;
        curve[i] = std::sin(a) + 0.2 * std::sin(2.0 * a + 0.5) + 0.06 * std::sin(3.0 * a + 1.1);
    }
    const double peak = std::abs(*std::max_element(
        std::begin(curve), std::end(curve), [](double x, double y) { return std::abs(x) < std::abs(y); }));
    for (int i = 0; i < TonewheelSet::kRotorSteps; ++i)
        set.rotorTable[i] = float(curve[i] / peak);
}

// The scanner sweeps its delay line out and back once per 16 taps; the line's
// sections are not all alike, which the three depths share.
void scannerProfiles(const SetRecipe& recipe, TonewheelSet& set)
{
    Scatter scatter(recipe.seed, 4000u);
    for (int k = 0; k < TonewheelSet::kScannerTaps; ++k) {
        const double sweep = (1.0 - std::cos(kTwoPi * k / TonewheelSet::kScannerTaps)) / 2.0;
        const double uneven = 1.0 + recipe.scannerUnevenness * scatter.next();
        for (int p = 0; p < TonewheelSet::kScannerProfiles; ++p)
            set.scannerProfile[p][k] = float(kScannerDepthMs[p] * sweep * uneven);
    }
}

}  // namespace

void shapeControls(const SetRecipe& recipe, TonewheelSet& set)
{
    drawbarSteps(set);
    rotorCurve(set);
    scannerProfiles(recipe, set);
}
