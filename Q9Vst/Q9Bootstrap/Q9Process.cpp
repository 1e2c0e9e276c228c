#include "Q9.h"

#include "Q9EngineTurn.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"

#include <algorithm>

namespace {

// Frames rendered at a time when adding to the host's buffers without the
// scratch buffers (they could not be allocated).
constexpr int kStackFrames = 256;

}  // namespace

void Q9::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    renderBlock(outputs, sampleFrames, false);
}

void Q9::process(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    renderBlock(outputs, sampleFrames, true);
}

void Q9::renderBlock(float** outputs, VstInt32 frames, bool accumulate)
{
    Q9EngineTurn turn(engineHolder, active, Q9EngineTurn::kAudio);
    const bool outputsValid = outputs && outputs[0] && outputs[1];
    // A block kept from before a suspend is the host's no longer.
    if (hostEventsSuspension != suspensions.load(std::memory_order_acquire))
        forgetHostEvents();
    if (turn && outputsValid && audioData && active.load(std::memory_order_acquire) != 0 &&
        !rateRefused.load(std::memory_order_acquire)) {
        playBlock(outputs, frames, accumulate);
    } else if (outputsValid && frames > 0 && !accumulate) {
        std::fill_n(outputs[0], frames, 0.0f);
        std::fill_n(outputs[1], frames, 0.0f);
    }
    forgetHostEvents();
}

// The block in segments that end at the frames of the host's MIDI events,
// so that every event acts at its own sample; an event that changes nothing
// the engine renders is handled before the segment it falls in.
void Q9::playBlock(float** outputs, VstInt32 frames, bool accumulate)
{
    adoptPendingRate();
    resetIfPending();
    applyPendingParameters();
    playQueuedKeys();
    audioData->beginBlock();
    const int length = std::max(int(frames), 0);
    int frame = 0;
    while (frame < length) {
        takeSilentEvents();
        const int end = eventPending != 0 ? std::clamp(nextEventFrame, frame, length) : length;
        renderSegment(outputs, frame, end, accumulate);
        frame = end;
        if (eventPending != 0)
            dispatchEventsUntil(frame);
    }
    // Events at or beyond the block's end.
    if (eventPending != 0)
        dispatchEventsUntil(kNoEventFrame);
    audioData->endBlock();
    sendQueuedMidi();
    keyDisplay.send();
}

void Q9::forgetHostEvents()
{
    hostEvents = nullptr;
    eventIndex = 0;
    eventPending = 0;
    nextEventFrame = kNoEventFrame;
}

void Q9::renderSegment(float** outputs, int from, int to, bool accumulate)
{
    if (!accumulate) {
        audioData->render(outputs[0] + from, outputs[1] + from, to - from);
        return;
    }
    float stack[2][kStackFrames];
    const bool scratched = scratch[0] && scratch[1];
    float* left = scratched ? scratch[0].get() : stack[0];
    float* right = scratched ? scratch[1].get() : stack[1];
    const int capacity = scratched ? kScratchFrames : kStackFrames;
    for (int frame = from; frame < to;) {
        const int n = std::min(to - frame, capacity);
        audioData->render(left, right, n);
        for (int i = 0; i < n; ++i) {
            outputs[0][frame + i] += left[i];
            outputs[1][frame + i] += right[i];
        }
        frame += n;
    }
}
