/*
 * Implements EngineRig. The constructor installs the sine set, sets the host rate and resets the
 * engine, then pins the output gain. set sends a value through applyParameterToEngine. pull and
 * pullAll map a manual's drawbars to parameter indices. render feeds the engine in host-sized
 * blocks, cutting each block further at every key change so the change lands on its exact frame.
 */
#include "EngineRig.h"

#include <algorithm>
#include <cmath>

#include "Q9ParameterTable.h"
#include "Q9ParameterUnits.h"
#include "SineTonewheelSet.h"

EngineRig::EngineRig(float hostRate) : rate(hostRate), engine(std::make_unique<Q9AudioData>(nullptr))
{
    engine->installTonewheelSet(makeSineTonewheelSet());
    engine->setHostRate(hostRate);
    // The reset comes before the gain is pinned, because a reset sets gainNow to gainTarget and
    // would undo the pin.
    engine->resetForSuspend();
    engine->output.gainNow = kRigOutputGain;
    engine->output.gainStep = 0.0f;
}

void EngineRig::set(int index, float value)
{
    applyParameterToEngine(*engine, index, value);
}

void EngineRig::pull(int manual, int drawbar, float value)
{
    // Indexed by manual, which must be 0, 1 or 2. For example, pull(1, 3, v) sets parameter
    // kLowerDrawbars + 3.
    constexpr int kFirst[] = {q9param::kUpperDrawbars, q9param::kLowerDrawbars, q9param::kPedalDrawbars};
    set(kFirst[manual] + drawbar, value);
}

void EngineRig::pullAll(int manual, float value)
{
    const int count = manual == 2 ? TonewheelSet::kPedalDrawbars : TonewheelSet::kManualDrawbars;
    for (int drawbar = 0; drawbar < count; ++drawbar)
        pull(manual, drawbar, value);
}

std::vector<float> EngineRig::render(int frames, const std::vector<KeyChange>& changes, const BlockCutter& cutter)
{
    std::vector<float> left(static_cast<std::size_t>(frames)), right(left.size());
    std::size_t next = 0;
    int frame = 0;
    for (int call = 0; frame < frames; ++call) {
        // A cutter value of 0 or less still advances one frame, so the loop always ends. The last
        // block is clipped: with 1000 frames and 512-frame blocks the calls cover 0–512 and
        // 512–1000.
        const int end = std::min(frames, frame + std::max(1, cutter(call)));
        engine->beginBlock();
        while (frame < end) {
            // Changes must be sorted by frame. A change at or before the current frame is applied
            // before any more frames render.
            while (next < changes.size() && changes[next].frame <= frame) {
                const KeyChange& c = changes[next++];
                engine->setKeyVelocity(c.manual, c.note, c.velocity);
                engine->rebuildIfDirty();
            }
            // The next change's frame is always beyond frame here, so each pass advances. For
            // example, in block 0–512 with a change at 101 it renders 0–101, applies the change,
            // then renders 101–512. Changes at or past `frames` are never applied.
            const int stop = next < changes.size() ? std::min(end, changes[next].frame) : end;
            engine->render(left.data() + frame, right.data() + frame, stop - frame);
            frame = stop;
        }
        engine->endBlock();
    }
    // The right channel is rendered but dropped.
    return left;
}

int framesOf(double seconds, double rate)
{
    return int(std::lround(seconds * rate));
}
