#include "EffectConstants.h"
#include "Q9AudioData.h"

#include <algorithm>

// The rotary speaker: a crossover at 784 Hz sends the treble to a rotating
// horn and the bass to a rotating drum. Each rotor's position reads the set's
// modulation curve, which moves four pick-ups along a short delay line
// (pitch), scales their gains (level) and, for the horn, moves the cut-off of
// a low-pass per pick-up (brightness). The motion is updated at every glide
// end and followed piecewise linearly at the host rate.

namespace {

constexpr int32_t kRingMask = 255;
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

// A ring read `delayMs` behind the sample at `write` (0 reads that sample),
// linearly interpolated.
float readRing(const float (&ring)[256], int32_t write, float delayMs, float samplesPerMs)
{
    const float x = delayMs * samplesPerMs;
    const int32_t k = int32_t(x);
    const float r0 = ring[(write - k) & kRingMask];
    const float r1 = ring[(write - k - 1) & kRingMask];
    return r0 + (x - float(k)) * (r1 - r0);
}

// A horn pick-up's own low-pass, its cut-off given in Hz.
void hornTapFilter(float in, float cutoffHz, float angularStep, float& band, float& low)
{
    const float fc = cutoffHz * angularStep;
    band += fc * (in - 0.56f * band - low);
    low += fc * band + kAntiDenormal;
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

void Q9AudioData::rotarySpeaker(float w, float& left, float& right)
{
    // The horn takes the crossover's high output from before the state update,
    // the drum its low output from after it.
    const float high = w - xoverQ * xoverBand - xoverLow;
    xoverBand += xoverF * high;
    xoverLow += xoverF * xoverBand + kAntiDenormal;

    hornToneBand += hornToneF * (hornToneQ * (high - hornToneBand) - hornToneLow);
    hornToneLow += hornToneF * hornToneBand + kAntiDenormal;
    hornMod += hornModStep;
    hornMod2 += hornModStep2;
    hornRing[hornWrite] = high + 3.467f * hornToneBand;

    const float m1 = hornMod, m2 = hornMod2;
    const float ms = hostSamplesPerMs, step = hostAngularStep;
    hornTapFilter(readRing(hornRing, hornWrite, 0.44f * (1.0f + m1), ms) * (tap1Gain - tap1Depth * m1),
        2800.0f - 840.0f * m1, step, tap1Band, tap1Low);
    hornTapFilter(readRing(hornRing, hornWrite, 1.54f - 0.44f * m1, ms) * (tap2Gain - tap2Depth * m1),
        2350.0f + 705.0f * m1, step, tap2Band, tap2Low);
    hornTapFilter(readRing(hornRing, hornWrite, 0.44f * (1.0f + m2), ms) * (tap3Gain - tap3Depth * m2),
        2800.0f - 840.0f * m2, step, tap3Band, tap3Low);
    hornTapFilter(readRing(hornRing, hornWrite, 1.54f - 0.44f * m2, ms) * (tap4Gain - tap4Depth * m2),
        2350.0f + 705.0f * m2, step, tap4Band, tap4Low);
    hornWrite = (hornWrite + 1) & kRingMask;

    drumToneBand += drumToneF * (drumToneQ * (xoverLow - drumToneBand) - drumToneLow);
    drumToneLow += drumToneF * drumToneBand + kAntiDenormal;
    drumMod += drumModStep;
    drumMod2 += drumModStep2;
    drumRing[drumWrite] = xoverLow + 6.08f * drumToneBand;

    const float m3 = drumMod, m4 = drumMod2;
    const float d5 = readRing(drumRing, drumWrite, 0.4f * (1.0f + m3), ms) * (tap5Gain - tap5Depth * m3);
    const float d6 = readRing(drumRing, drumWrite, 1.62f - 0.4f * m3, ms) * (tap6Gain - tap6Depth * m3);
    const float d7 = readRing(drumRing, drumWrite, 0.4f * (1.0f + m4), ms) * (tap7Gain - tap7Depth * m4);
    const float d8 = readRing(drumRing, drumWrite, 1.62f - 0.4f * m4, ms) * (tap8Gain - tap8Depth * m4);
    drumWrite = (drumWrite + 1) & kRingMask;

    // The far pick-ups (2, 4, 6, 8) reach both channels.
    const float shared = tap2Low + tap4Low + d6 + d8;
    left = tap1Low + shared + d5;
    right = tap3Low + shared + d7;
}
