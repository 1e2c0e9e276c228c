#include "VibratoScanner.h"

#include <algorithm>
#include <iterator>

// The scanner's setup and its 16 delays (its core steps are in
// VibratoScannerFrames.h).

namespace {

// Any delay is taken modulo the ring; this bound only keeps an absurd
// profile value of a damaged set from overflowing the conversion.
constexpr float kDelayBound = 1 << 20;

int32_t nearest(float x)
{
    return int32_t(std::clamp(x, -kDelayBound, kDelayBound) + 0.5f);
}

}  // namespace

void VibratoScanner::tune(const TonewheelSet& set, float coreSamplesPerMs)
{
    emphasis = 0.0794f * coreSamplesPerMs;
    step = 1.001f / float(int32_t(coreSamplesPerMs * 9.078941395433294f + 0.5f));
    buildTaps(set, coreSamplesPerMs);
}

void VibratoScanner::buildTaps(const TonewheelSet& set, float coreSamplesPerMs)
{
    const auto& profile = set.scannerProfile;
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
        taps[k] = nearest(delay);
    }
}

void VibratoScanner::clearSignals()
{
    prev = 0.0f;
    std::fill(std::begin(ring), std::end(ring), 0.0f);
}
