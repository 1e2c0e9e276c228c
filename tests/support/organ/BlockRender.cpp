/*
 * Renders frames block by block, each size from the cutter, and joins each block's left channel.
 */
#include "BlockRender.h"

#include <algorithm>

std::vector<float> renderLeft(VstTestHost& host, int frames, const BlockCutter& cutter, const BeforeBlock& beforeBlock)
{
    std::vector<float> left;
    for (int call = 0, start = 0; start < frames; ++call) {
        // At least one frame and at most what remains: a cutter asking 64 with 10 frames left
        // gives 10.
        const int n = std::min(frames - start, std::max(1, cutter(call)));
        if (beforeBlock)
            beforeBlock(start, n);
        const StereoBuffer block = host.render(n);
        left.insert(left.end(), block.left.begin(), block.left.end());
        start += n;
    }
    return left;
}
