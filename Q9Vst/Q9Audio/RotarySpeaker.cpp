#include "RotarySpeaker.h"

#include <algorithm>
#include <iterator>

#include "EffectConstants.h"
#include "Q9AudioData.h"

// The rotary speaker's slow work: its coefficients, its mix ramps and the
// rotors' motion at every glide end, whose curve values the frames
// (RotarySpeakerFrames.h) follow linearly.

namespace {

constexpr float kTurn = 128.0f;  // phase units per turn
// Phase units per glide for one turn per second: 128 x 9.078941395433294 ms.
constexpr float kPhasePerGlide = 1.1621044986154614f;
// Bound on a curve value. Curves lie within -1..1; beyond 2 a pick-up's
// delay would leave its ring at 96 kHz and its low-pass would turn unstable,
// so a damaged set's curve is limited there.
constexpr float kCurveBound = 2.0f;

constexpr float kHornShare = 1.26532f;
constexpr float kDrumShare = 0.58492f;
constexpr float kFarShare = 0.4f;  // the far pick-up of each rotor side

// The curve over one turn, linearly interpolated, at 0 <= phase < 128. A
// phase that rounding has carried to exactly 128 wraps to the turn's start.
float curveAt(const float (&table)[TonewheelSet::kRotorSteps], float phase)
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

// One rotor's motion over a glide: its first position reads the curve at its
// phase, the second `offset` phase units on; the display follows the second.
void moveRotor(RotarySpeaker::Rotor& r, const RotarySpeaker::Quad& position,
    const float (&table)[TonewheelSet::kRotorSteps], float offset, float perHostSample)
{
    r.speed += (r.targetSpeed - r.speed) * r.accel + kAntiDenormal;
    r.phase = wrapTurn(r.phase + kPhasePerGlide * r.speed);
    const float first = curveAt(table, r.phase) - position[0];
    const float second = curveAt(table, wrapTurn(r.phase + offset));
    const float secondMove = second - position[2];
    r.positionStep = RotarySpeaker::Quad {first, first, secondMove, secondMove} * perHostSample;
    r.display += (second - r.display) * kGlideFollowerCoef + kAntiDenormal;
}

// The depths of a rotor's pick-ups for its gains: the near ones rise with
// the position, the far ones fall.
RotarySpeaker::Quad depthsOf(const RotarySpeaker::Quad& gain, float distance)
{
    return RotarySpeaker::Quad {distance, -distance, distance, -distance} * gain;
}

}  // namespace

void RotarySpeaker::tune(const Q9AudioData& engine)
{
    engine.svfCoefficients(79.0f, 0.5f, xoverF, xoverQ);
    engine.svfCoefficients(horn.toneNote, 0.7f, horn.toneF, horn.toneQ);
    engine.svfCoefficients(drum.toneNote, 0.69f, drum.toneF, drum.toneQ);
}

void RotarySpeaker::aimSpeeds()
{
    horn.targetSpeed = fast ? horn.fastSpeed : horn.slowSpeed;
    drum.targetSpeed = fast ? drum.fastSpeed : drum.slowSpeed;
}

void RotarySpeaker::startMixRamp(float r)
{
    // The depths and far pick-ups follow the gains as they are now, not their
    // new targets: after a balance, pan or distance move they settle only at
    // the next start of the ramps.
    const float b = balance, p = pan;
    const Quad hornGain = {
        kHornShare * b * (1.0f - p), kFarShare * horn.gain[2], kHornShare * b * p, kFarShare * horn.gain[0]};
    const Quad drumGain = {kDrumShare * (1.0f - b) * p, kFarShare * drum.gain[2], kDrumShare * (1.0f - b) * (1.0f - p),
        kFarShare * drum.gain[0]};
    for (auto [rotor, target] : {std::pair {&horn, hornGain}, std::pair {&drum, drumGain}}) {
        rotor->gainStep = (target - rotor->gain) * r;
        rotor->depthStep = (depthsOf(rotor->gain, distance) - rotor->depth) * r;
    }
}

void RotarySpeaker::mixRampStep()
{
    for (Rotor* rotor : {&horn, &drum}) {
        rotor->gain += rotor->gainStep;
        rotor->depth += rotor->depthStep;
    }
}

void RotarySpeaker::move(const float (&curve)[TonewheelSet::kRotorSteps], float perHostSample)
{
    moveRotor(horn, carry.hornPosition, curve, spread, perHostSample);
    moveRotor(drum, carry.drumPosition, curve, -spread, perHostSample);
}

void Q9AudioData::rotorMotion()
{
    // Steps that carry each position 1.001 of the way to its new curve value
    // over one glide of host samples.
    rotor.move(tonewheelSet().rotorTable, scanner.step * upsampleInverse);
}

void RotarySpeaker::resetPhases()
{
    horn.phase = 32.0f - spread / 2.0f;
    drum.phase = 32.0f + spread / 2.0f;
}

void RotarySpeaker::clearSignals()
{
    carry.xoverBand = carry.xoverLow = 0.0f;
    carry.hornToneBand = carry.hornToneLow = 0.0f;
    carry.drumToneBand = carry.drumToneLow = 0.0f;
    carry.hornBand = carry.hornLow = Quad {};
    for (Rotor* rotor : {&horn, &drum})
        std::fill(std::begin(rotor->ring), std::end(rotor->ring), 0.0f);
}
