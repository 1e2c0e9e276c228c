#pragma once

#include <cstdint>

#include "VibratoScanner.h"

// The vibrato scanner's core steps, inlined into each build of the render
// code (Render.cpp) within the tone generation's core steps (ToneStages.h).

namespace q9tone {

constexpr int32_t kScannerMask = VibratoScanner::kRingSize - 1;
constexpr int32_t kTapMask = TonewheelSet::kScannerTaps - 1;

// The states one core step of the scanner leaves to the next, held in locals
// over a run of steps.
struct ScannerFrames {
    float prev;
    int32_t write;
    int32_t glideNewRead;
    int32_t glideOldRead;
    float glideNewWeight;
    float glideOldWeight;

    [[gnu::always_inline]] explicit ScannerFrames(const VibratoScanner& v)
        : prev(v.prev), write(v.write), glideNewRead(v.glideNewRead), glideOldRead(v.glideOldRead),
          glideNewWeight(v.glideNewWeight), glideOldWeight(v.glideOldWeight)
    {
    }

    // The states at the end of the run, back into the stage.
    [[gnu::always_inline]] void store(VibratoScanner& v) const
    {
        v.prev = prev;
        v.write = write;
        v.glideNewRead = glideNewRead;
        v.glideOldRead = glideOldRead;
        v.glideNewWeight = glideNewWeight;
        v.glideOldWeight = glideOldWeight;
    }
};

// The scanner: a 64-sample delay line of the vibrato bus read by a pick-up
// that cross-fades from one of 16 fixed delays to the next, bending the pitch
// up and down. Takes the vibrato bus, returns its share of the core sum.
[[gnu::always_inline]] inline float scanVibrato(VibratoScanner& v, ScannerFrames& s, float vibratoBus)
{
    // The undelayed share gets a first-difference lift before the output low-pass.
    const float lifted = vibratoBus + (vibratoBus - s.prev) * v.emphasis;
    s.prev = vibratoBus;
    v.ring[s.write] = vibratoBus;
    s.write = (s.write + 1) & kScannerMask;
    const float wet = s.glideNewWeight * v.ring[s.glideNewRead] + s.glideOldWeight * v.ring[s.glideOldRead];
    return wet * v.wetGain + lifted * v.dryGain;
}

// Advances the cross-fade of one pair of delays (a glide); true at its end,
// which a quiet step (`kQuiet`, see `glideStepsAhead`) never reaches.
template <bool kQuiet> [[gnu::always_inline]] inline bool advanceGlide(VibratoScanner& v, ScannerFrames& s)
{
    s.glideNewWeight += v.step;
    s.glideOldWeight -= v.step;
    if (kQuiet || s.glideOldWeight > 0.0f) [[likely]] {
        // Both delays stay constant while the weights cross-fade.
        s.glideNewRead = (s.glideNewRead + 1) & kScannerMask;
        s.glideOldRead = (s.glideOldRead + 1) & kScannerMask;
        return false;
    }
    s.glideNewWeight = 0.0f;
    s.glideOldWeight = 1.0f;
    // The tap just faded in is the one to fade out next.
    s.glideOldRead = (s.glideNewRead + 1) & kScannerMask;
    s.glideNewRead = (s.write - v.taps[v.tapCursor]) & kScannerMask;
    v.tapCursor = (v.tapCursor + 1) & kTapMask;
    return true;
}

// Core steps from now on before the glide ends (its weight falls exactly as
// `advanceGlide` lowers it). At most `most`.
[[gnu::always_inline]] inline int glideStepsAhead(const VibratoScanner& v, const ScannerFrames& s, int most)
{
    const float step = v.step;
    float weight = s.glideOldWeight;
    int n = 0;
    // Four at a time while the fourth stays above 0 (the weight only falls).
    for (; n + 4 <= most; n += 4) {
        const float fourth = weight - step - step - step - step;
        if (!(fourth > 0.0f))
            break;
        weight = fourth;
    }
    for (; n < most; ++n) {
        weight -= step;
        if (!(weight > 0.0f))
            break;
    }
    return n;
}

}  // namespace q9tone
