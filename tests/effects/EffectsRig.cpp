/*
 * Wraps a Q9AudioData engine, built on the in-memory sine tonewheel set, for the effect tests.
 * Settings go through applyParameterToEngine, keys are set as velocities on channel 0, and render
 * runs beginBlock, render, endBlock over blocks of at most 512 frames. The constructor installs
 * the set, sets the rate and resets the engine in that order, then switches vibrato off and fixes
 * the output gain.
 */
#include "EffectsRig.h"

#include <cmath>

#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "Q9ParameterUnits.h"
#include "SineTonewheelSet.h"

using namespace q9param;

EffectsRig::EffectsRig(float hostRate) : rate(hostRate), engine(std::make_unique<Q9AudioData>(nullptr))
{
    engine->installTonewheelSet(makeSineTonewheelSet());
    engine->setHostRate(hostRate);
    engine->resetForSuspend();
    set(kUpperVibrato, 0.0f);
    engine->output.gainNow = 0.002f;
    engine->output.gainStep = 0.0f;
}

void EffectsRig::hold(int note, int drawbar, int velocity)
{
    set(kUpperDrawbars + drawbar, 1.0f);
    engine->setKeyVelocity(0, note, velocity);
}

double EffectsRig::toneOf(int note)
{
    return sineWheelFrequency(sineWheelOfKey(q9param::kEightFoot, note));
}

int EffectsRig::frames(double seconds) const
{
    // Rounds to the nearest frame: 0.025 s at 48000 Hz gives 1200 frames.
    return int(std::lround(seconds * rate));
}

Stereo EffectsRig::render(double seconds)
{
    constexpr int kBlock = 512;
    const int total = frames(seconds);
    Stereo out {std::vector<float>(std::size_t(total)), std::vector<float>(std::size_t(total))};
    for (int frame = 0; frame < total; frame += kBlock) {
        engine->beginBlock();
        // The last block takes what is left: 1200 frames render as 512, 512 and 176.
        engine->render(out.left.data() + frame, out.right.data() + frame, std::min(kBlock, total - frame));
        engine->endBlock();
    }
    return out;
}

void EffectsRig::set(int index, float value)
{
    applyParameterToEngine(*engine, index, value);
}

void EffectsRig::setVibrato(float depth, float mix)
{
    set(kUpperVibrato, 1.0f);
    set(kVibratoDepth, q9ParameterValue(kVibratoDepth, depth));
    set(kVibratoMix, mix);
}

void EffectsRig::setRotary(float balance, float pan, float distance, float spread, bool inPath)
{
    // The rotor stays out of the path while its mix ramps settle, so its delay lines take no
    // sound.
    engine->rotor.on = 0;
    set(kPan, pan);
    set(kDistance, distance);
    set(kSpread, spread);
    // Three balance moves, each followed by 1200 frames at 48000 Hz, give the derived coefficients
    // their ramp late.
    for (int start = 0; start < 3; ++start) {
        set(kBalance, balance);  // every move of it starts the mix ramps
        render(0.025);
    }
    engine->rotor.on = inPath ? 1 : 0;
}

void EffectsRig::spinAt(float hornSpeed, float drumSpeed)
{
    // Current and target speed are set alike, so each rotor turns at once at the given speed.
    engine->rotor.horn.speed = engine->rotor.horn.targetSpeed = hornSpeed;
    engine->rotor.drum.speed = engine->rotor.drum.targetSpeed = drumSpeed;
}

void append(Stereo& to, const Stereo& more)
{
    to.left.insert(to.left.end(), more.left.begin(), more.left.end());
    to.right.insert(to.right.end(), more.right.begin(), more.right.end());
}
