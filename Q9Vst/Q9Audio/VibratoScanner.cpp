#include "Q9AudioData.h"

#include <algorithm>

// The scanner's 16 delays (its stage at the core rate is in ToneStages.h).
// The cross-fade of one pair of delays is a glide; its end also paces the
// engine's slow work.

namespace {

// Any delay is taken modulo the ring; this bound only keeps an absurd
// profile value of a damaged set from overflowing the conversion.
constexpr float kDelayBound = 1 << 20;

int32_t nearest(float x)
{
    return int32_t(std::clamp(x, -kDelayBound, kDelayBound) + 0.5f);
}

}  // namespace

void Q9AudioData::buildScannerTaps(float depth, float coreSamplesPerMs)
{
    const auto& profile = tonewheelSet().scannerProfile;
    const float s = coreSamplesPerMs;
    for (int k = 0; k < TonewheelSet::kScannerTaps; ++k) {
        const float p1 = profile[0][k], p2 = profile[1][k], p3 = profile[2][k];
        float delay;
        if (depth < 1.0f)
            delay = depth * s * p1;
        else if (depth < 2.0f)
            delay = (p1 + (depth - 1.0f) * (p2 - p1)) * s;
        else if (depth < 3.0f)
            delay = (p2 + (depth - 2.0f) * (p3 - p2)) * s;
        else
            delay = 0.3333f * s * depth * p3;  // the third profile, scaled up linearly above 3
        scannerTaps[k] = nearest(delay);
    }
}
