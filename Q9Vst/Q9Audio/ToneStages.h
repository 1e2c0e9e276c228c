#pragma once

#include <algorithm>

#include "KeyTransientFrames.h"
#include "OutputStageFrames.h"
#include "Q9AudioData.h"
#include "ToneCoreFrames.h"
#include "VibratoScannerFrames.h"

// The tone generation at the core rate, inlined into each build of the
// render code (Render.cpp), so that each is compiled for its own processor.

namespace q9tone {

// The states one core step leaves to the next, held in locals over a run of
// steps: kept in the engine's fields, each would be stored and loaded anew
// on every step, and the loads would wait for the stores.
struct ToneState {
    TransientFrames transients;
    ScannerFrames scanner;
    float outputFilterState;
    float outputGainNow;
    float outputGainStep;

    explicit ToneState(const Q9AudioData& e)
        : transients(e.transients), scanner(e.scanner), outputFilterState(e.output.filterState),
          outputGainNow(e.output.gainNow), outputGainStep(e.output.gainStep)
    {
    }

    void save(Q9AudioData& e) const
    {
        transients.store(e.transients);
        scanner.store(e.scanner);
        e.output.filterState = outputFilterState;
        e.output.gainNow = outputGainNow;
        e.output.gainStep = outputGainStep;
    }
};

// Core steps from now on that leave every host-rate state alone: none while
// a ramp of the overdrive's normalisation or of the mix runs, else those
// before the glide ends. At most `most`.
[[gnu::always_inline]] inline int quietStepsAhead(const Q9AudioData& e, const ToneState& s, int most)
{
    if (e.drive.normCount > 0 || e.mixRampCount > 0)
        return 0;
    return glideStepsAhead(e.scanner, s.scanner, most);
}

// The rest of a core step once the buses are summed: key click, percussion,
// scanner, the slow work at a glide end, the output low-pass and the ramps.
// Returns the core sample. A quiet step, one of those `quietStepsAhead`
// counts, has neither a glide end nor a ramp of the mix or the overdrive's
// normalisation to look for.
template <bool kQuiet = false>
[[gnu::always_inline]] inline float toneStep(Q9AudioData& e, ToneState& s, float vib, float dry, float perc)
{
    s.transients.click(e.transients, vib, dry, perc);
    const float percOut = s.transients.percussion(e.transients, perc);

    const float core = scanVibrato(e.scanner, s.scanner, vib) + dry + percOut;
    if (advanceGlide<kQuiet>(e.scanner, s.scanner)) [[unlikely]] {
        s.save(e);
        e.glideEnd();
        s = ToneState(e);
    }

    s.outputFilterState += (core - s.outputFilterState) * e.output.filterCoef;
    if (s.outputGainStep != 0.0f)
        rampOutputGain(s.outputGainNow, s.outputGainStep, e.output.gainTarget);
    if (!kQuiet && e.drive.normCount > 0)
        e.drive.normRampStep(e);
    if (!kQuiet && e.mixRampCount > 0)
        e.mixRampStep();
    return s.outputFilterState * s.outputGainNow;
}

[[gnu::always_inline]] inline float toneStep(Q9AudioData& e, float vib, float dry, float perc)
{
    ToneState s(e);
    const float out = toneStep(e, s, vib, dry, perc);
    s.save(e);
    return out;
}

// Sums the wheels of `kSteps` quiet steps, steps `done` + 1 to `done` +
// `kSteps` from where the counters stand, before any counter's new cycle;
// then runs their tone steps into `outs`.
template <int kSteps>
[[gnu::always_inline]] inline void stepsTogether(
    Q9AudioData& e, ToneState& s, const float* samples, const int32_t* groupAt, int32_t done, float* outs)
{
    int32_t offset[kSteps];
#pragma GCC unroll 4
    for (int n = 0; n < kSteps; ++n)
        offset[n] = -TonewheelSet::kCounterStep * (done + n + 1);
    float vib[kSteps], dry[kSteps], perc[kSteps];
    sumLanes<kSteps>(e.tone, samples, e.tone.counters, groupAt, offset, vib, dry, perc);
#pragma GCC unroll 4
    for (int n = 0; n < kSteps; ++n)
        outs[n] = toneStep<true>(e, s, vib[n], dry[n], perc[n]);
}

// Runs up to `most` (at least 1) core steps into `outs` and returns how many
// ran: the first, then those `quietStepsAhead` allows after it. Between the
// counters' new cycles the wheels are read two steps at a time, from where
// the counters stood.
[[gnu::always_inline]] inline int runSteps(Q9AudioData& e, int most, float* outs)
{
    ToneState s(e);
    // The playing set and core rate stay for the whole block.
    const int32_t* reload = e.counterReload();
    const float* samples = e.playingSet().sampleArea;
    int32_t groupAt[TonewheelSet::kCounters];
    float vib, dry, perc;
    sumWheels(e.tone, reload, samples, groupAt, vib, dry, perc);
    outs[0] = toneStep(e, s, vib, dry, perc);
    const int steps = 1 + quietStepsAhead(e, s, most - 1);
    for (int n = 1; n < steps;) {
        const int clear = std::min(steps - n, stepsBeforeReload(e.tone));
        if (clear == 0) {
            sumWheels(e.tone, reload, samples, groupAt, vib, dry, perc);
            outs[n++] = toneStep<true>(e, s, vib, dry, perc);
            continue;
        }
        // `groupAt` holds where the counters stand: the last step summed
        // them there, and a run of clear steps ends where a counter starts
        // its cycle again (or at the last step), so the step after it sums
        // them anew.
        int done = 0;
        for (; done + 2 <= clear; done += 2)
            stepsTogether<2>(e, s, samples, groupAt, done, outs + n + done);
        if (done < clear)
            stepsTogether<1>(e, s, samples, groupAt, done, outs + n + done);
        for (int32_t& c : e.tone.counters)
            c -= TonewheelSet::kCounterStep * clear;
        n += clear;
    }
    s.save(e);
    return steps;
}

}  // namespace q9tone
