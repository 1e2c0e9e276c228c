#pragma once

#include "EffectConstants.h"

namespace q9host {

// One step of a state-variable filter: band += f (q (x - band) - low) or
// band += f (x - q band - low), then low += f band, written out as
// band (1 - f q) + `in` - f low with `in` the input's share (f q x or f x),
// so that each state waits for one product and one sum per frame, not for
// the chain of both.
template <class T> [[gnu::always_inline]] inline void svfStep(T& band, T& low, T keep, T f, T in)
{
    band = (band * keep + in) - f * low;
    low = (low + kAntiDenormal) + f * band;
}

}  // namespace q9host
