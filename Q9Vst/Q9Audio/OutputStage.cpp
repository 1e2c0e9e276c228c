#include "EffectConstants.h"
#include "Q9AudioData.h"

// The overdrive's slow work at a glide end (its stage at the host rate is in
// HostStages.h).

namespace {

// The overdrive state is set to 0 at a glide end when its square falls below
// this: below 1e-6, where the curve's table barely tells it from 0 and the
// state would decay on towards denormal numbers. Clearing a larger state
// would be a step in the sound, and the builds, whose states differ by their
// roundings, would not always clear it at the same glide end.
constexpr float kDriveFloor = 1e-12f;

}  // namespace

void Q9AudioData::driveGlideEnd()
{
    if (driveState * driveState < kDriveFloor) {
        driveState = 0.0f;
        driveCarry = {};
    }
    driveMeter += (driveState * driveState - driveMeter) * kGlideFollowerCoef + kAntiDenormal;
}
