#include "EffectConstants.h"
#include "Q9AudioData.h"

#include <algorithm>

// The rotary speaker's motion: at every glide end each rotor's speed and
// position move on, and its position reads the set's modulation curve; the
// host-rate stage (HostStages.h) follows the curve values linearly.

namespace {

constexpr float kTurn = 128.0f;  // phase units per turn
// Phase units per glide for one turn per second: 128 x 9.078941395433294 ms.
constexpr float kPhasePerGlide = 1.1621044986154614f;
// Bound on a curve value. Curves lie within -1..1; beyond 2 a pick-up's
// delay would leave its ring at 96 kHz and its low-pass would turn unstable,
// so a damaged set's curve is limited there.
constexpr float kCurveBound = 2.0f;

// The curve over one turn, linearly interpolated, at 0 <= phase < 128. A
// phase that rounding has carried to exactly 128 wraps to the turn's start.
float curve(const float (&table)[TonewheelSet::kRotorSteps], float phase)
{
    const int32_t i = int32_t(phase);
    const float a = table[i & (TonewheelSet::kRotorSteps - 1)];
    const float b = table[(i + 1) & (TonewheelSet::kRotorSteps - 1)];
    return std::clamp(a + (phase - float(i)) * (b - a), -kCurveBound, kCurveBound);
}

float wrapTurn(float phase)
{
    if (phase >= kTurn)
        return phase - kTurn;
    if (phase < 0.0f)
        return phase + kTurn;
    return phase;
}

}  // namespace

void Q9AudioData::rotorMotion()
{
    const auto& table = tonewheelSet().rotorTable;
    // Steps that carry each modulation value 1.001 of the way to its new curve
    // value over one glide of host samples.
    const float perHostSample = scannerStep * upsampleInverse;

    hornSpeed += (hornTargetSpeed - hornSpeed) * hornAccel + kAntiDenormal;
    drumSpeed += (drumTargetSpeed - drumSpeed) * drumAccel + kAntiDenormal;

    hornPhase = wrapTurn(hornPhase + kPhasePerGlide * hornSpeed);
    hornModStep = (curve(table, hornPhase) - hornMod) * perHostSample;
    const float hornAhead = curve(table, wrapTurn(hornPhase + rotorSpread));
    hornModStep2 = (hornAhead - hornMod2) * perHostSample;
    hornDisplay += (hornAhead - hornDisplay) * kGlideFollowerCoef + kAntiDenormal;

    drumPhase = wrapTurn(drumPhase + kPhasePerGlide * drumSpeed);
    drumModStep = (curve(table, drumPhase) - drumMod) * perHostSample;
    const float drumBehind = curve(table, wrapTurn(drumPhase - rotorSpread));
    drumModStep2 = (drumBehind - drumMod2) * perHostSample;
    drumDisplay += (drumBehind - drumDisplay) * kGlideFollowerCoef + kAntiDenormal;
}
