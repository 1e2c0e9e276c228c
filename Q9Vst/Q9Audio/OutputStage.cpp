#include "EffectConstants.h"
#include "Q9AudioData.h"

// Between the tone generation and the rotary speaker, at the host rate: the
// body boost around 494 Hz, a tube-like asymmetric overdrive with a memory,
// the "Bright" low-pass, the volume and the overdrive's level normalisation.

namespace {

// The overdrive state is set to 0 at a glide end when its square falls below this.
constexpr float kDriveFloor = 1e-7f;

}  // namespace

float Q9AudioData::outputStage(float y)
{
    bodyBand += bodyF * (bodyQ * (y - bodyBand) - bodyLow);
    bodyLow += bodyF * bodyBand + kAntiDenormal;
    const float z = y + bodyGainNow * bodyBand;

    // Slope 1 at 0 on both sides; saturates at 2 above and at -2.4 below.
    const float u = z + 2.5f * driveState;
    const float shaped = u > 0.0f ? 2.0f - expLookup(1260.0f - 43.2808512f * u)  // 2 (1 - e^(-u/2))
                                  : expLookup(1275.782064f + 36.067376f * u) - 2.4f;  // 2.4 (e^(5u/12) - 1)
    driveState += (z - driveState - shaped) * driveStateCoef;

    const float high = shaped - brightQ * brightBand - brightLow;
    brightBand += brightF * high;
    brightLow += brightF * brightBand + kAntiDenormal;
    return brightLow * volumeNow * driveNorm;
}

void Q9AudioData::driveGlideEnd()
{
    if (driveState * driveState < kDriveFloor)
        driveState = 0.0f;
    driveMeter += (driveState * driveState - driveMeter) * kGlideFollowerCoef + kAntiDenormal;
}
