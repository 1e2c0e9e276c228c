#pragma once

// What a frame converter and the audio block share for one direction: ten
// channel pairs, of which the host uses the first. The output side points at
// the next engine frame to convert (value 0 is the level, 1 to 6 the
// converter's history); the input side leaves the frame it produced in values
// 0 and 1 (2 to 5 its history).
struct TFramePair {
    float* left = nullptr;
    float* right = nullptr;
    float values[8] = {};
};

struct TFrameState {
    static constexpr int kPairs = 10;
    TFramePair pairs[kPairs];
};
