#include "Q9AudioData.h"

#include <algorithm>
#include <cstdlib>

#include "HostStages.h"
#include "ToneStages.h"

// The render loop in chunks: first the core steps of up to `kChunkSteps`
// core samples, then the host-rate stages over the chunk's frames. Only a
// chunk's first core step may change what the host-rate stages read (a glide
// end, a ramp of the mix or of the overdrive's normalisation), so every frame
// sees the settings that one sample at a time would give it.

namespace {

constexpr int kChunkSteps = 32;
constexpr int kMostFactor = 4;
constexpr int kChunkFrames = kChunkSteps * kMostFactor;

// Runs up to `most` (at least 1) core steps into `outs`, moves the newest two
// into the engine's `coreOut` and `corePrevOut`, and returns how many ran.
[[gnu::always_inline]] inline int coreSteps(Q9AudioData& e, int most, float* outs)
{
    const int steps = q9tone::runSteps(e, most, outs);
    e.corePrevOut = steps > 1 ? outs[steps - 2] : e.coreOut;
    e.coreOut = outs[steps - 1];
    return steps;
}

[[gnu::always_inline]] inline void renderChunks(Q9AudioData& e, float* left, float* right, int32_t frames)
{
    // The two newest core samples before the chunk, then the chunk's own.
    float cores[2 + kChunkSteps], w[kChunkFrames];
    const int factor = e.upsampleMask + 1;
    for (int32_t done = 0; done < frames;) {
        const int32_t remaining = frames - done;
        cores[0] = e.corePrevOut;
        cores[1] = e.coreOut;
        int n;
        if (e.upsamplePhase != 0) {
            // The frames left of the current core sample.
            n = std::min(remaining, factor - e.upsamplePhase);
            q9host::outputAndSpeaker(e, cores, e.upsamplePhase, w, left + done, right + done, n);
        } else {
            const int steps = coreSteps(e, std::min((remaining + factor - 1) / factor, kChunkSteps), cores + 2);
            n = std::min(remaining, steps * factor);
            q9host::outputAndSpeaker(e, cores + 1, 0, w, left + done, right + done, n);
        }
        e.upsamplePhase = (e.upsamplePhase + n) & e.upsampleMask;
        done += n;
    }
}

void renderBaseline(Q9AudioData& e, float* left, float* right, int32_t frames)
{
    renderChunks(e, left, right, frames);
}

[[gnu::target("avx2,fma")]] void renderWide(Q9AudioData& e, float* left, float* right, int32_t frames)
{
    renderChunks(e, left, right, frames);
}

// The same 256-bit code with AVX-512's 32 vector registers: the overdrive's
// and the filters' states and constants stay in registers, not on the stack.
#if defined(__clang__)
// This compiler knows no vector width in the attribute; it keeps 256 bits
// for code written in 256-bit lanes anyway.
#define Q9_WIDEST_TARGET "avx2,fma,avx512f,avx512vl"
#else
#define Q9_WIDEST_TARGET "avx2,fma,avx512f,avx512vl,prefer-vector-width=256"
#endif
[[gnu::target(Q9_WIDEST_TARGET)]] void renderWidest(Q9AudioData& e, float* left, float* right, int32_t frames)
{
    renderChunks(e, left, right, frames);
}

}  // namespace

Q9AudioData::RenderPath Q9AudioData::baselinePath()
{
    return renderBaseline;
}

Q9AudioData::RenderPath Q9AudioData::widePath()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? renderWide : nullptr;
}

Q9AudioData::RenderPath Q9AudioData::widestPath()
{
    __builtin_cpu_init();
    const bool registers = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    return registers && widePath() != nullptr ? renderWidest : nullptr;
}

Q9AudioData::RenderPath Q9AudioData::processorPath()
{
    if (std::getenv("Q9_ENGINE_BASELINE") != nullptr)
        return baselinePath();
    for (RenderPath path : {widestPath(), widePath()})
        if (path != nullptr)
            return path;
    return baselinePath();
}

void Q9AudioData::coreStep()
{
    float vib, dry, perc;
    q9tone::sumWheels(tone, counterReload(), playingSet().sampleArea, vib, dry, perc);
    corePrevOut = coreOut;
    coreOut = q9tone::toneStep(*this, vib, dry, perc);
}
