#include "EffectConstants.h"
#include "Q9AudioData.h"

// The overdrive's slow work at a glide end (its stage at the host rate is in
// HostStages.h).

namespace {

// The overdrive state is set to 0 at a glide end when its square falls below this.
constexpr float kDriveFloor = 1e-7f;

}  // namespace

void Q9AudioData::driveGlideEnd()
{
    if (driveState * driveState < kDriveFloor) {
        driveState = 0.0f;
        driveCarry = {};
    }
    driveMeter += (driveState * driveState - driveMeter) * kGlideFollowerCoef + kAntiDenormal;
}
