/*
 * Resamples between engine float frames and 16-bit stereo device frames. Select picks a row of the
 * kind table by exact factor. Each Read or Write call handles one engine frame and advances a
 * phase through that row's cycle, and the phase sets how many device frames are read or written.
 * The kernels keep their filter history in the frame pair's values array, left and right in
 * separate slots. Recorded buffers reach Read through TInputRing, and Write stores through the
 * output pointer.
 */
#include "SampleConverters.h"

#include <algorithm>

void TInputRing::Push(const std::int16_t* start, const std::int16_t* end)
{
    ranges_[write_] = {start, end};
    write_ = (write_ + 1) % kLength;
}

bool TInputRing::Next(const std::int16_t*& start, const std::int16_t*& end)
{
    // Equal indices mean empty; both indices wrap at kLength.
    if (read_ == write_)
        return false;
    start = ranges_[read_].start;
    end = ranges_[read_].end;
    read_ = (read_ + 1) % kLength;
    return true;
}

namespace {

// An output kernel turns one channel's engine sample e (already scaled by
// the level) into the device values it writes in this phase, and answers
// how many. h holds the channel's three history values.
using OutputKernel = int (*)(float e, float* h, int phase, TPeak& peak, float* values);
// An input kernel makes one channel's engine sample from the device samples
// x read in this phase; h holds the channel's two history values.
using InputKernel = float (*)(const float* x, float* h, int phase);

float Limit(float v, TPeak& peak)
{
    // The peak sees the clipped value.
    v = std::clamp(v, -32768.0f, 32767.0f);
    peak.Track(v);
    return v;
}

// Two device samples per engine sample, the midpoint with the previous one first: a previous 100
// and a current 200 give 150 and 200.
int OutHalf(float e, float* h, int, TPeak& peak, float* values)
{
    const float y = Limit(32768.0f * e, peak);
    values[0] = 0.5f * (y + h[0]);
    values[1] = y;
    h[0] = y;
    return 2;
}

// Three engine samples give four device samples over the cycle: one, one, then two.
int OutThreeQuarters(float e, float* h, int phase, TPeak& peak, float* values)
{
    const float y = Limit(32768.0f * e, peak);
    switch (phase) {
    case 0:
        values[0] = 0.618042f * h[0] + 0.381958f * y;
        h[1] = y;
        return 1;
    case 1:
        values[0] = 0.778138f * h[1] + 0.173237f * y + 0.048625f * h[0];
        h[0] = y;
        return 1;
    default:
        values[0] = 0.173237f * h[1] + 0.778138f * h[0] + 0.048625f * y;
        values[1] = 0.618042f * y + 0.381958f * h[0];
        h[0] = y;
        return 2;
    }
}

int OutOne(float e, float*, int, TPeak& peak, float* values)
{
    values[0] = Limit(32768.0f * e, peak);
    return 1;
}

// Phase 1 weights the held phase-0 sample 1/2 and its neighbours 1/4 each; three samples of 1 give
// 32768, which clips to 32767.
int OutTwo(float e, float* h, int phase, TPeak& peak, float* values)
{
    if (phase == 0) {
        h[0] = e;
        return 0;
    }
    values[0] = Limit(16384.0f * (0.5f * (e + h[1]) + h[0]), peak);
    h[1] = e;
    return 1;
}

// The factors 1.5 and 3 take three engine samples a cycle: the first two
// wait in the history, the third writes what Emit makes of all three.
template <int (*Emit)(float e, const float* h, TPeak& peak, float* values)>
int OutEveryThird(float e, float* h, int phase, TPeak& peak, float* values)
{
    switch (phase) {
    case 0:
        h[1] = e;
        return 0;
    case 1:
        h[0] = e;
        return 0;
    default: {
        const int count = Emit(e, h, peak, values);
        // The cycle's third sample stays for the next cycle's first output.
        h[2] = e;
        return count;
    }
    }
}

int EmitThreeHalves(float e, const float* h, TPeak& peak, float* values)
{
    // The first value is the mean of the last cycle's third sample and this cycle's first; the
    // second value's weights sum to 1.5, and 1.5 × 21846.4256 is about 32770.
    values[0] = Limit(16384.0f * (h[2] + h[1]), peak);
    values[1] = Limit(21846.4256f * (0.25f * (e + h[1]) + h[0]), peak);
    return 2;
}

int EmitThree(float e, const float* h, TPeak& peak, float* values)
{
    // Weights 0.5, 0.5, 1 and 1 sum to 3, and 3 × 10921.5744 is about 32765.
    values[0] = Limit(10921.5744f * (0.5f * (e + h[2]) + h[1] + h[0]), peak);
    return 1;
}

float InHalf(const float* x, float* h, int)
{
    // Two device frames make one engine sample: this pair weighted 1/2 and 1/4, plus the previous
    // pair's second at 1/4.
    const float cur = 0.5f * x[0] + 0.25f * (x[1] + h[0]);
    h[0] = x[1];
    return cur;
}

float InThreeQuarters(const float* x, float* h, int phase)
{
    float cur = 0.0f;
    switch (phase) {
    case 0:
        cur = 0.5f * (x[0] + h[0]);
        h[0] = x[0];
        break;
    case 1:
        cur = 0.75f * x[0] + 0.25f * h[0];
        break;
    default:
        cur = 0.75f * x[0] + 0.25f * x[1];
        h[0] = x[1];
        break;
    }
    return cur;
}

float InOne(const float* x, float*, int)
{
    return x[0];
}

// Two device frames make three engine samples; phase 2 reads none and interpolates from the two
// held values.
float InThreeHalves(const float* x, float* h, int phase)
{
    switch (phase) {
    case 0:
        h[0] = x[0];
        return 0.5f * (x[0] + h[1]);
    case 1:
        h[1] = x[0];
        return 0.25f * x[0] + 0.75f * h[0];
    default:
        return 0.25f * h[0] + 0.75f * h[1];
    }
}

// One device frame serves two engine samples; phase 1 returns the frame phase 0 read.
float InTwo(const float* x, float* h, int phase)
{
    if (phase == 0) {
        const float cur = 0.5f * (x[0] + h[0]);
        h[0] = x[0];
        return cur;
    }
    return h[0];
}

float InThree(const float* x, float* h, int phase)
{
    switch (phase) {
    case 0: {
        const float cur = 0.333f * x[0] + 0.667f * h[0];
        h[1] = x[0];
        return cur;
    }
    case 1:
        return 0.333f * h[0] + 0.667f * h[1];
    default:
        h[0] = h[1];
        return h[1];
    }
}

}  // namespace

struct TSampleConverters::Kind {
    float factor;
    int cycle;
    OutputKernel write;
    InputKernel read;
    // Device frames read in each phase of the cycle.
    int reads[3];
};

namespace {

// Per factor: the cycle length in engine frames, the two kernels, and the device frames read in
// each phase.
const TSampleConverters::Kind kKinds[] = {
    {0.5f, 1, OutHalf, InHalf, {2, 0, 0}},
    {0.75f, 3, OutThreeQuarters, InThreeQuarters, {1, 1, 2}},
    {1.0f, 1, OutOne, InOne, {1, 0, 0}},
    {1.5f, 3, OutEveryThird<EmitThreeHalves>, InThreeHalves, {1, 1, 0}},
    {2.0f, 2, OutTwo, InTwo, {1, 0, 0}},
    {3.0f, 3, OutEveryThird<EmitThree>, InThree, {1, 0, 0}},
};

// Output history: values 1 to 3 left, 4 to 6 right; input history: values 2
// and 3 left, 4 and 5 right.
constexpr int kOutputHistory[2] = {1, 4};
constexpr int kInputHistory[2] = {2, 4};

}  // namespace

bool TSampleConverters::Select(float factor)
{
    for (const Kind& kind : kKinds)
        if (kind.factor == factor) {
            kind_ = &kind;
            factor_ = factor;
            return true;
        }
    // Before any successful choice, a failed one falls back to factor 1, and factor_ keeps its
    // value.
    if (!kind_)
        kind_ = &kKinds[2];
    return false;
}

void TSampleConverters::ReadDeviceFrame(float frame[2])
{
    if (input >= inputEnd && !ring.Next(input, inputEnd)) {
        // Nothing recorded is queued: silence rather than stale memory.
        frame[0] = frame[1] = 0.0f;
        return;
    }
    for (int c = 0; c < 2; ++c) {
        // 16-bit values scale into [-1, 1).
        frame[c] = float(input[c]) * (1.0f / 32768.0f);
        inputPeaks_[c].Track(frame[c]);
    }
    input += 2;
}

void TSampleConverters::Read(TFrameState& state)
{
    const Kind& kind = kind_ ? *kind_ : kKinds[2];
    // A phase left over from a longer cycle restarts at 0.
    if (inputPhase_ >= kind.cycle)
        inputPhase_ = 0;
    float frames[2][2] = {};
    // Phases that read nothing leave zeros, and their kernels use only the history.
    for (int k = 0; k < kind.reads[inputPhase_]; ++k)
        ReadDeviceFrame(frames[k]);
    TFramePair& pair = state.pairs[0];
    for (int c = 0; c < 2; ++c) {
        const float x[2] = {frames[0][c], frames[1][c]};
        pair.values[c] = kind.read(x, &pair.values[kInputHistory[c]], inputPhase_);
    }
    inputPhase_ = (inputPhase_ + 1) % kind.cycle;
}

void TSampleConverters::Write(TFrameState& state)
{
    const Kind& kind = kind_ ? *kind_ : kKinds[2];
    if (outputPhase_ >= kind.cycle)
        outputPhase_ = 0;
    TFramePair& pair = state.pairs[0];
    const float level = pair.values[0];
    const float engine[2] = {*pair.left * level, *pair.right * level};
    float values[2][2];
    int count = 0;
    for (int c = 0; c < 2; ++c)
        count = kind.write(engine[c], &pair.values[kOutputHistory[c]], outputPhase_, outputPeaks_[c], values[c]);
    for (int k = 0; k < count; ++k) {
        output[0] = std::int16_t(values[0][k]);
        output[1] = std::int16_t(values[1][k]);
        output += 2;
    }
    outputPhase_ = (outputPhase_ + 1) % kind.cycle;
}
