/*
 * Applies one parameter's 0..1 value to the engine state in Q9AudioData. applyParameterToEngine
 * first converts the value to engine units with q9ParameterUnits, then dispatches on the index. A
 * drawbar takes its gain from the tonewheel set's step table. Every other parameter writes its
 * field and then starts what depends on it: a mix rebuild, gain ramps, retuning, or new rotor
 * targets. The helpers share the output gain path: rampOutputGain multiplies drive gain,
 * expression and body compensation into one target, so expression, the drive switch, drive level
 * and body all re-ramp through it.
 */
#include "Q9ParameterUnits.h"

#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"

namespace {

using namespace q9param;

// With drive off, the gain stays at this level whatever the drive dB setting is.
constexpr float kDriveOffDb = -25.0f;
// A corner frequency in Hz times 6.283 × 9.0789 ms: the coefficient of a
// one-pole smoother updated once per scanner step.
constexpr float kPerScannerStep = 0.05704298878750738f;
// The output gain reaches its target in 10 ms.
constexpr float kTenMsRamp = 100.0f;

float decibels(const Q9AudioData& d, float db)
{
    // At 0 dB the lookup argument is 1200, and each dB moves it by 9.966. At −25 dB it is 950.9.
    return d.expLookup(1200.0f + 9.96578428466f * db);
}

void setDrawbar(Q9AudioData& d, float& gain, int position)
{
    const float g = d.tonewheelSet().drawbarSteps[position];
    // An unchanged gain skips markMixDirty, so repeated identical values start no mix rebuild.
    if (g == gain)
        return;
    gain = g;
    d.markMixDirty();
}

void rampOutputGain(Q9AudioData& d)
{
    d.output.gainTarget = d.drive.gain * d.output.expression * d.output.bodyCompensation;
    // The step is taken from gainNow, so a change in the middle of a ramp starts again from where
    // the gain stands.
    d.output.gainStep = (d.output.gainTarget - d.output.gainNow) * d.corePeriod * kTenMsRamp;
}

void switchOverdrive(Q9AudioData& d, float on)
{
    // Switching on uses the stored drive dB. Switching off also clears the drive meter and the
    // displayed drive.
    if (on > 0.0f) {
        d.drive.on = 1;
        d.drive.gain = decibels(d, d.drive.db);
    } else {
        d.drive.on = 0;
        d.drive.gain = decibels(d, kDriveOffDb);
        d.drive.meter = 0.0f;
        d.displayDrive.store(0.0f, std::memory_order_relaxed);
    }
    rampOutputGain(d);
    // The output gain is re-ramped first because drive.gain feeds its target.
    d.drive.normTarget = d.drive.gain * 1.5f;
    d.drive.startNormRamp(d.coreSamplesPerMs);
}

void setPercussionLevel(Q9AudioData& d)
{
    // Decay lowers the level. For example, with both values at 0.5, 20.7 dB − 0.3 × 41.5 = 8.25
    // dB.
    d.transients.percussionLevel = decibels(d, d.transients.percussionVolumeDb - 0.3f * d.transients.percussionDecay);
}

void setBody(Q9AudioData& d, float x)
{
    // bodyGain holds the decibel factor less one.
    d.output.bodyGain = decibels(d, x) - 1.0f;
    // A cut is compensated half as much as a boost.
    const float compensated = x < 0.0f ? x / 2.0f : x;
    // The body range is −10..18 dB. A −10 dB cut gives +3 dB of compensation, and an 18 dB boost
    // gives −10.8 dB.
    d.output.bodyCompensation = decibels(d, -0.6f * compensated);
    rampOutputGain(d);
    d.startMixRamps();
}

}  // namespace

void applyParameterToEngine(Q9AudioData& d, int index, float value)
{
    // Also keeps q9ParameterUnits' row lookup in bounds.
    if (index < 0 || index >= kQ9ParameterCount)
        return;
    // The value in the parameter's engine units; what else it starts is
    // the parameter's own.
    const float u = q9ParameterUnits(index, value);
    // Each drawbar group writes the truncated position into its own gain array, offset by the
    // group's first index.
    if (index >= kPedalDrawbars && index < kLowerDrawbars) {
        setDrawbar(d, d.pedalDrawbarGain[index - kPedalDrawbars], int(u));
        return;
    }
    if (index >= kLowerDrawbars && index < kUpperDrawbars) {
        setDrawbar(d, d.lowerDrawbarGain[index - kLowerDrawbars], int(u));
        return;
    }
    if (index >= kUpperDrawbars && index < kRotorSpeed) {
        setDrawbar(d, d.upperDrawbarGain[index - kUpperDrawbars], int(u));
        return;
    }
    switch (index) {
    case kRotorSpeed:
        d.rotor.fast = u > 0.0f;
        d.rotor.aimSpeeds();
        break;
    case kExpression:
        d.output.expression = u;
        rampOutputGain(d);
        break;
    case kLowerVibrato:
        d.lowerVibrato = u;
        d.markMixDirty();
        break;
    case kUpperVibrato:
        d.upperVibrato = u;
        d.markMixDirty();
        break;
    case kPercussionOn:
        d.transients.percussionOn = u > 0.0f;
        d.markMixDirty();
        break;
    case kDriveOn:
        switchOverdrive(d, u);
        break;
    case kRotorOn:
        // The speaker is switched at the silent point of a fade out and in.
        d.output.volumeTarget = 0.0f;
        d.startMixRamps();
        // Records the requested state, 1 for on and 2 for off, while the volume target drops to
        // zero.
        d.rotor.switching = u > 0.0f ? 1 : 2;
        break;
    case kVelocityOn:
        d.velocityOn = u > 0.0f;
        break;
    case kPercussionVolume:
        d.transients.percussionVolumeDb = u;
        setPercussionLevel(d);
        break;
    case kPercussionDecay:
        d.transients.percussionDecay = u;
        setPercussionLevel(d);
        d.transients.updatePercussionRate(d);
        break;
    case kPercussionHarmonic:
        // Only a change of harmonic dirties the mix.
        if (const int n = int(u); n != d.transients.percussionHarmonic) {
            d.transients.percussionHarmonic = n;
            d.markMixDirty();
        }
        break;
    case kVibratoMix:
        d.scanner.wetGain = u;
        // At 0 the dry gain is 1.2589 and the wet gain 0. At 1 the dry gain is 0 and the wet gain
        // 1.
        d.scanner.dryGain = (1.0f - u) * 1.2589f;
        break;
    case kVibratoDepth:
        d.scanner.depth = u;
        // The taps depend on depth, so they are rebuilt at each change.
        d.scanner.buildTaps(d.tonewheelSet(), d.coreSamplesPerMs);
        break;
    case kKeyClick:
        d.transients.keyClickLevel = u;
        break;
    case kDrive:
        d.drive.db = u;
        // Re-applies the current switch state. A new level takes effect only while drive is on.
        switchOverdrive(d, float(d.drive.on));
        break;
    case kVolume:
        d.output.volume = u;
        // During a rotor switch the fade back in picks the new volume up.
        if (d.rotor.switching == 0) {
            d.output.volumeTarget = d.output.volume;
            d.startMixRamps();
        }
        break;
    case kBody:
        setBody(d, u);
        break;
    case kBright:
        d.output.brightNote = u;
        d.output.tuneBright(d);
        break;
    case kHornSlow:
        d.rotor.horn.slowSpeed = u;
        // A speed change retargets only the speed now selected. The slow horn goes through
        // aimSpeeds, while the others set their own target directly.
        if (!d.rotor.fast)
            d.rotor.aimSpeeds();
        break;
    case kHornFast:
        d.rotor.horn.fastSpeed = u;
        if (d.rotor.fast)
            d.rotor.horn.targetSpeed = d.rotor.horn.fastSpeed;
        break;
    case kHornAcceleration:
        // For example, a value of 0.5 gives note −45 for the horn and −76 for the drum, whose
        // frequency times kPerScannerStep becomes the acceleration.
        d.rotor.horn.accel = d.noteFrequency(u) * kPerScannerStep;
        break;
    case kHornTone:
        d.rotor.horn.toneNote = u;
        d.rotor.tune(d);
        break;
    case kDrumSlow:
        d.rotor.drum.slowSpeed = u;
        if (!d.rotor.fast)
            d.rotor.drum.targetSpeed = d.rotor.drum.slowSpeed;
        break;
    case kDrumFast:
        d.rotor.drum.fastSpeed = u;
        if (d.rotor.fast)
            d.rotor.drum.targetSpeed = d.rotor.drum.fastSpeed;
        break;
    case kDrumAcceleration:
        d.rotor.drum.accel = d.noteFrequency(u) * kPerScannerStep;
        break;
    case kDrumTone:
        d.rotor.drum.toneNote = u;
        d.rotor.tune(d);
        break;
    case kBalance:
        d.rotor.balance = u;
        d.startMixRamps();
        break;
    case kPan:
        d.rotor.pan = u;
        d.startMixRamps();
        break;
    case kSpread:
        // Spread is only stored, and no ramp is started.
        d.rotor.spread = u;
        break;
    case kDistance:
        d.rotor.distance = u;
        d.startMixRamps();
        break;
    default:
        break;
    }
}
