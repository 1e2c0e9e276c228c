#pragma once

#include "EffectConstants.h"
#include "Q9AudioData.h"

// The stages at the host rate, a short buffer at a time, inlined into each
// build of the render code (Render.cpp). Within a buffer no core step
// changes their settings, so each keeps its states in locals.

namespace q9host {

// The overdrive's curve: slope 1 at 0 on both sides, saturating at 2 above
// (2 (1 - e^(-u/2))) and at -2.4 below (2.4 (e^(5u/12) - 1)), read from the
// exponential table as `expLookup` reads it. Without a branch on the sign,
// which changes too often to be predicted; neither argument can reach the
// table's end.
[[gnu::always_inline]] inline float driveCurve(const Q9AudioData& e, float u)
{
    const bool positive = u > 0.0f;
    const float x = positive ? 1260.0f - 43.2808512f * u : 1275.782064f + 36.067376f * u;
    const bool inTable = x > -1.0f;
    const float at = inTable ? x : 0.0f;
    const int i = int(at);
    const float value = inTable ? e.expTable[i] + (at - float(i)) * e.expSlope[i] : 0.0f;
    return positive ? 2.0f - value : value - 2.4f;
}

// Between the tone generation and the rotary speaker: the body boost around
// 494 Hz, a tube-like asymmetric overdrive with a memory, the "Bright"
// low-pass, the volume and the overdrive's level normalisation. y in, w out.
[[gnu::always_inline]] inline void outputStage(Q9AudioData& e, const float* y, float* w, int frames)
{
    float bodyBand = e.bodyBand, bodyLow = e.bodyLow, driveState = e.driveState;
    float brightBand = e.brightBand, brightLow = e.brightLow;
    const float bodyF = e.bodyF, bodyQ = e.bodyQ, bodyGain = e.bodyGainNow, driveCoef = e.driveStateCoef;
    const float brightF = e.brightF, brightQ = e.brightQ, volume = e.volumeNow, norm = e.driveNorm;
    for (int i = 0; i < frames; ++i) {
        bodyBand += bodyF * (bodyQ * (y[i] - bodyBand) - bodyLow);
        bodyLow += bodyF * bodyBand + kAntiDenormal;
        const float z = y[i] + bodyGain * bodyBand;

        const float shaped = driveCurve(e, z + 2.5f * driveState);
        driveState += (z - driveState - shaped) * driveCoef;

        const float high = shaped - brightQ * brightBand - brightLow;
        brightBand += brightF * high;
        brightLow += brightF * brightBand + kAntiDenormal;
        w[i] = brightLow * volume * norm;
    }
    e.bodyBand = bodyBand;
    e.bodyLow = bodyLow;
    e.driveState = driveState;
    e.brightBand = brightBand;
    e.brightLow = brightLow;
}

constexpr int32_t kRingMask = 255;

// A ring read `delayMs` behind the sample at `write` (0 reads that sample),
// linearly interpolated.
[[gnu::always_inline]] inline float readRing(const float* ring, int32_t write, float delayMs, float samplesPerMs)
{
    const float x = delayMs * samplesPerMs;
    const int32_t k = int32_t(x);
    const float r0 = ring[(write - k) & kRingMask];
    const float r1 = ring[(write - k - 1) & kRingMask];
    return r0 + (x - float(k)) * (r1 - r0);
}

// A horn pick-up's own low-pass, its cut-off given in Hz.
[[gnu::always_inline]] inline void hornTapFilter(float in, float cutoffHz, float angularStep, float& band, float& low)
{
    const float fc = cutoffHz * angularStep;
    band += fc * (in - 0.56f * band - low);
    low += fc * band + kAntiDenormal;
}

// The rotary speaker: a crossover at 784 Hz sends the treble to a rotating
// horn and the bass to a rotating drum. Each rotor's position moves four
// pick-ups along a short delay line (pitch), scales their gains (level) and,
// for the horn, moves the cut-off of a low-pass per pick-up (brightness).
// The positions follow the motion of the last glide end linearly.
[[gnu::always_inline]] inline void rotarySpeaker(Q9AudioData& e, const float* w, float* left, float* right, int frames)
{
    float xoverBand = e.xoverBand, xoverLow = e.xoverLow;
    float hornToneBand = e.hornToneBand, hornToneLow = e.hornToneLow;
    float drumToneBand = e.drumToneBand, drumToneLow = e.drumToneLow;
    float tap1Band = e.tap1Band, tap1Low = e.tap1Low, tap2Band = e.tap2Band, tap2Low = e.tap2Low;
    float tap3Band = e.tap3Band, tap3Low = e.tap3Low, tap4Band = e.tap4Band, tap4Low = e.tap4Low;
    float hornMod = e.hornMod, hornMod2 = e.hornMod2, drumMod = e.drumMod, drumMod2 = e.drumMod2;
    int32_t hornWrite = e.hornWrite, drumWrite = e.drumWrite;
    float* hornRing = e.hornRing;
    float* drumRing = e.drumRing;
    const float xoverF = e.xoverF, xoverQ = e.xoverQ;
    const float hornToneF = e.hornToneF, hornToneQ = e.hornToneQ, drumToneF = e.drumToneF, drumToneQ = e.drumToneQ;
    const float hornModStep = e.hornModStep, hornModStep2 = e.hornModStep2;
    const float drumModStep = e.drumModStep, drumModStep2 = e.drumModStep2;
    const float ms = e.hostSamplesPerMs, step = e.hostAngularStep;
    const float tap1Gain = e.tap1Gain, tap1Depth = e.tap1Depth, tap2Gain = e.tap2Gain, tap2Depth = e.tap2Depth;
    const float tap3Gain = e.tap3Gain, tap3Depth = e.tap3Depth, tap4Gain = e.tap4Gain, tap4Depth = e.tap4Depth;
    const float tap5Gain = e.tap5Gain, tap5Depth = e.tap5Depth, tap6Gain = e.tap6Gain, tap6Depth = e.tap6Depth;
    const float tap7Gain = e.tap7Gain, tap7Depth = e.tap7Depth, tap8Gain = e.tap8Gain, tap8Depth = e.tap8Depth;
    for (int i = 0; i < frames; ++i) {
        // The horn takes the crossover's high output from before the state
        // update, the drum its low output from after it.
        const float high = w[i] - xoverQ * xoverBand - xoverLow;
        xoverBand += xoverF * high;
        xoverLow += xoverF * xoverBand + kAntiDenormal;

        hornToneBand += hornToneF * (hornToneQ * (high - hornToneBand) - hornToneLow);
        hornToneLow += hornToneF * hornToneBand + kAntiDenormal;
        hornMod += hornModStep;
        hornMod2 += hornModStep2;
        hornRing[hornWrite] = high + 3.467f * hornToneBand;

        const float m1 = hornMod, m2 = hornMod2;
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
        left[i] = tap1Low + shared + d5;
        right[i] = tap3Low + shared + d7;
    }
    e.xoverBand = xoverBand;
    e.xoverLow = xoverLow;
    e.hornToneBand = hornToneBand;
    e.hornToneLow = hornToneLow;
    e.drumToneBand = drumToneBand;
    e.drumToneLow = drumToneLow;
    e.tap1Band = tap1Band;
    e.tap1Low = tap1Low;
    e.tap2Band = tap2Band;
    e.tap2Low = tap2Low;
    e.tap3Band = tap3Band;
    e.tap3Low = tap3Low;
    e.tap4Band = tap4Band;
    e.tap4Low = tap4Low;
    e.hornMod = hornMod;
    e.hornMod2 = hornMod2;
    e.drumMod = drumMod;
    e.drumMod2 = drumMod2;
    e.hornWrite = hornWrite;
    e.drumWrite = drumWrite;
}

}  // namespace q9host
