#pragma once

#include <cstdint>

#include "KeyTransients.h"

// The key click's and the percussion's core steps, inlined into each build
// of the render code (Render.cpp) within the tone generation's core steps
// (ToneStages.h).

namespace q9tone {

// The key click's noise: a 32-bit shift register stepping right, the new top
// bit being the parity of bits 0, 5 and 13. `noiseAhead` gives its next 32
// states at once: state k (k = 0 to 32) is the low half of the result
// shifted right by k. The first 19 new bits come from the state alone, the
// other 13 from those 19.
[[gnu::always_inline]] inline uint64_t noiseAhead(uint32_t x)
{
    const uint32_t first = x ^ (x >> 5) ^ (x >> 13);
    const uint32_t next = x ^ ((x >> 5) | (first << 27)) ^ ((x >> 13) | (first << 19));
    return uint64_t(x) | uint64_t(next) << 32;
}

// The click and the percussion one core step at a time over a run of steps,
// their states in locals from the start of the run to its end.
class TransientFrames {
public:
    [[gnu::always_inline]] explicit TransientFrames(const KeyTransients& t)
        : clickRemaining(t.clickRemaining), noise(noiseAhead(t.noiseState)), noiseSteps(0),
          clickPrevNoise(t.clickPrevNoise), percEnvelope(t.percEnvelope), percFilterState(t.percFilterState)
    {
    }

    // The click's share in the three buses, while it sounds.
    [[gnu::always_inline]] void click(const KeyTransients& t, float& vib, float& dry, float& perc)
    {
        if (clickRemaining <= 0)
            return;
        --clickRemaining;
        noise >>= 1;
        if (++noiseSteps == 32) {
            noise = noiseAhead(uint32_t(noise));
            noiseSteps = 0;
        }
        const float n = float(noise & 1u) - 0.5f;
        // The first difference makes the noise bright before the output low-pass.
        const float y = n + (n - clickPrevNoise) * t.clickEmphasis;
        clickPrevNoise = n;
        vib += y * t.clickVibGain;
        dry += y * t.clickDryGain;
        perc += y * t.clickPercGain;
    }

    // The percussion bus through its envelope, high-passed.
    [[gnu::always_inline]] float percussion(const KeyTransients& t, float perc)
    {
        percEnvelope += (t.percTarget - percEnvelope) * t.percRate;
        const float out = perc * percEnvelope - percFilterState;
        percFilterState += t.percFilterCoef * out;
        return out;
    }

    // The states at the end of the run, back into the stage.
    [[gnu::always_inline]] void store(KeyTransients& t) const
    {
        t.clickRemaining = clickRemaining;
        t.noiseState = uint32_t(noise);
        t.clickPrevNoise = clickPrevNoise;
        t.percEnvelope = percEnvelope;
        t.percFilterState = percFilterState;
    }

private:
    int32_t clickRemaining;
    uint64_t noise;  // the noise's states ahead, from `noiseAhead`
    int32_t noiseSteps;  // steps taken of them
    float clickPrevNoise;
    float percEnvelope;
    float percFilterState;
};

}  // namespace q9tone
