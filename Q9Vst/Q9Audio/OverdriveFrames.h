#pragma once

#include <cmath>
#include <cstdint>

#include "Overdrive.h"

// The overdrive's frames, inlined into each build of the render code
// (Render.cpp) within the output stage's loop (HostStages.h).

namespace q9host {

// A tube-like asymmetric overdrive with a memory, one frame at a time over a
// run of frames, its state in locals from the start of the run to its end.
//
// The curve has slope 1 at 0 on both sides and saturates at 2 above
// (2 (1 - e^(-u/2))) and at -2.4 below (2.4 (e^(5u/12) - 1)), u being z + 2.5
// times its state. It is read as `expLookup` reads the exponential table,
// from the table of both sides: the node at or below the argument (1260 -
// 43.2808512 u above, 1275.782064 + 36.067376 u below) and the argument's
// fraction beyond it; an argument below the table's start reads its
// saturated end. The state moves towards z less the curve. Frame by frame
// the state waits for the curve, and the next argument for the state: so the
// next argument is built from a part that does not wait (z and the state's
// own decay, `held`) and the curve's share in it, which each node holds
// ready scaled for either side; the side is a branch, predicted, as it
// changes only where the signal crosses 0. Only the last node and fraction
// are carried to the next frame (and by `Overdrive::carry` to the next run
// of frames), not the shares of both sides: those would take registers
// enough that the loop would keep one side's in memory, and wait for it
// there.
class DriveFrames {
public:
    [[gnu::always_inline]] explicit DriveFrames(const Overdrive& d)
        : coef(d.stateCoef), keep(1.0f - coef), shapedShare(2.5f * coef), shapedKeep(coef * keep),
          above(d.nodes + Overdrive::kAbove), below(d.nodes + Overdrive::kBelow), held(d.carry.held),
          shapedBefore(d.carry.shaped), last(d.nodes + d.carry.node), lastFraction(d.carry.fraction)
    {
    }

    // The curve for input z; the state moves on.
    [[gnu::always_inline]] float step(float z)
    {
        const float p = z + 2.5f * held;
        float x;
        const Overdrive::Node* side;
        if (p - shapedShare * shapedBefore > 0.0f) {
            x = ((1260.0f - 43.2808512f * p) + last->aboveValue) + lastFraction * last->aboveSlope;
            side = above;
        } else {
            x = ((1275.782064f + 36.067376f * p) + last->belowValue) + lastFraction * last->belowSlope;
            side = below;
        }
        const float at = x > -1.0f ? x : -1.0f;
        last = side + int64_t(at);
        lastFraction = at - std::trunc(at);
        const float shaped = last->value + lastFraction * last->slope;
        held = (held * keep - shapedKeep * shapedBefore) + z * coef;
        shapedBefore = shaped;
        return shaped;
    }

    // The state at the end of the run, back into the stage.
    [[gnu::always_inline]] void store(Overdrive& d) const
    {
        d.carry = {held, shapedBefore, int32_t(last - d.nodes), lastFraction};
        d.state = held - coef * shapedBefore;
    }

private:
    const float coef, keep, shapedShare, shapedKeep;
    const Overdrive::Node* const above;
    const Overdrive::Node* const below;
    float held, shapedBefore;
    const Overdrive::Node* last;
    float lastFraction;
};

}  // namespace q9host
