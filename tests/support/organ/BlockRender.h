#pragma once

#include <functional>
#include <vector>

#include "VstTestHost.h"

// Block sizes for successive host calls, by the call's index.
using BlockCutter = std::function<int(int call)>;
// Queues on the host what goes with the block of `frames` frames that starts
// at frame `start` of the whole render.
using BeforeBlock = std::function<void(int start, int frames)>;

// The left channel of `frames` frames rendered through processReplacing in
// blocks cut by cutter (each at least one frame).
std::vector<float> renderLeft(
    VstTestHost& host, int frames, const BlockCutter& cutter, const BeforeBlock& beforeBlock = {});
