/*
 * Prepares a rig for one rotor pick-up by holding its key, choosing its balance and setting pan 0.
 */
#include "RotorPickUp.h"

void RotorPickUp::setUp(EffectsRig& rig, float distance) const
{
    rig.hold(key);
    // channel() picks its side on the assumption that pan stays at 0.
    rig.setRotary(balance, 0.0f, distance);
}
