#include "Q9AudioData.h"

#include <algorithm>

// The scanner: a 64-sample delay line of the vibrato bus read by a pick-up
// that cross-fades from one of 16 fixed delays to the next, bending the pitch
// up and down. The cross-fade of one pair of delays is a glide; its end also
// paces the engine's slow work.

namespace {

constexpr int32_t kRingMask = 63;
constexpr int32_t kTapMask = 15;

// Any delay is taken modulo the ring; this bound only keeps an absurd
// profile value of a damaged set from overflowing the conversion.
constexpr float kDelayBound = 1 << 20;

int32_t nearest(float x)
{
    return int32_t(std::clamp(x, -kDelayBound, kDelayBound) + 0.5f);
}

}  // namespace

float Q9AudioData::scanVibrato(float vibratoBus)
{
    // The undelayed share gets a first-difference lift before the output low-pass.
    const float lifted = vibratoBus + (vibratoBus - vibPrev) * vibEmphasis;
    vibPrev = vibratoBus;
    scannerRing[scannerWrite] = vibratoBus;
    scannerWrite = (scannerWrite + 1) & kRingMask;
    const float wet = glideNewWeight * scannerRing[glideNewRead] + glideOldWeight * scannerRing[glideOldRead];
    return wet * vibWetGain + lifted * vibDryGain;
}

bool Q9AudioData::advanceGlide()
{
    glideNewWeight += scannerStep;
    glideOldWeight -= scannerStep;
    if (glideOldWeight > 0.0f) {
        // Both delays stay constant while the weights cross-fade.
        glideNewRead = (glideNewRead + 1) & kRingMask;
        glideOldRead = (glideOldRead + 1) & kRingMask;
        return false;
    }
    glideNewWeight = 0.0f;
    glideOldWeight = 1.0f;
    // The tap just faded in is the one to fade out next.
    glideOldRead = (glideNewRead + 1) & kRingMask;
    glideNewRead = (scannerWrite - scannerTaps[scannerTapCursor]) & kRingMask;
    scannerTapCursor = (scannerTapCursor + 1) & kTapMask;
    return true;
}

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
