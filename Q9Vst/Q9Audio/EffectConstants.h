#pragma once

// Constants the effect stages share, and the guard at a glide end that
// keeps their states out of denormal numbers.

// Added to low-pass and speed states so that they never decay into denormal
// numbers.
inline constexpr float kAntiDenormal = 1e-12f;

// Coefficient of a one-pole follower with a 0.3 Hz corner, updated at every
// glide end of the scanner (6.283 x 0.3 Hz x 9.078941395433294 ms).
inline constexpr float kGlideFollowerCoef = 0.017112896636252213f;

// States whose square falls below this are set to 0 at a glide end, before
// they can drift into denormal numbers.
inline constexpr float kStateFloor = 1e-7f;

inline void snapToZero(float& state)
{
    if (state * state < kStateFloor)
        state = 0.0f;
}
