#include "Overdrive.h"

#include <algorithm>
#include <iterator>

#include "EffectConstants.h"
#include "Q9AudioData.h"

// The overdrive's setup and slow work (its frames are in OverdriveFrames.h).

namespace {

// The state is set to 0 at a glide end when its square falls below this:
// below 1e-6, where the curve's table barely tells it from 0 and the state
// would decay on towards denormal numbers. Clearing a larger state would be
// a step in the sound, and the builds, whose states differ by their
// roundings, would not always clear it at the same glide end.
constexpr float kFloor = 1e-12f;

}  // namespace

void Overdrive::buildCurve(const Q9AudioData& engine)
{
    belowLevel = engine.expLookup(1275.782064f);
    nodes[kBelow - 1].value = -belowLevel;
    for (int i = 0; kBelow + i < kAbove - 1; ++i) {
        nodes[kBelow + i].value = engine.expTable[i] - belowLevel;
        nodes[kBelow + i].slope = engine.expSlope[i];
    }
    nodes[kAbove - 1].value = 2.0f;
    for (int i = 0; kAbove + i < int(std::size(nodes)); ++i) {
        nodes[kAbove + i].value = 2.0f - engine.expTable[i];
        nodes[kAbove + i].slope = -engine.expSlope[i];
    }
}

void Overdrive::scaleCurve()
{
    const float above = 108.202128f * stateCoef, below = -90.16844f * stateCoef;
    for (Node& n : nodes) {
        n.aboveValue = above * n.value;
        n.aboveSlope = above * n.slope;
        n.belowValue = below * n.value;
        n.belowSlope = below * n.slope;
    }
}

void Overdrive::startNormRamp(float coreSamplesPerMs)
{
    normCount = std::max(int32_t(coreSamplesPerMs * 10.0f + 0.5f), int32_t(1));
    normStep = (normTarget - normInput) / float(normCount);
}

// Its own count: Express and Body restart the gain ramp, and the
// normalisation input must never run on past its target towards the pole
// at 0 of 1 / (2 (1 - e^(-x/2))).
void Overdrive::normRampStep(const Q9AudioData& engine)
{
    if (normCount <= 0)
        return;
    normInput = --normCount == 0 ? normTarget : normInput + normStep;
    norm = 1.0f / (2.0f - engine.expLookup(1260.0f - 43.2808512f * normInput));
}

void Overdrive::glideEnd()
{
    if (state * state < kFloor) {
        state = 0.0f;
        carry = {};
    }
    meter += (state * state - meter) * kGlideFollowerCoef + kAntiDenormal;
}

void Overdrive::clear()
{
    state = meter = 0.0f;
    carry = {};
}
