#pragma once

#include <vector>

#include "BlockRender.h"
#include "Q9.h"
#include "VstTestHost.h"

// One organ plug-in object behind the test host, with the tonewheel sets and
// the default bank of the build tree, started at a rate with the upper 8'
// and 4' drawbars out.
struct StartedOrganRig {
    explicit StartedOrganRig(float rate = 44100.0f);

    using BlockCutter = ::BlockCutter;
    struct Note {
        int frame;  // from the start of the whole render
        int channel;
        int note;
        int velocity;  // 0 releases
    };
    // Left channel of `frames` frames rendered through processReplacing in
    // blocks cut by `cutter`, each note sent in the block of its frame.
    std::vector<float> play(int frames, const std::vector<Note>& notes, const BlockCutter& cutter);

    Q9* plugin = nullptr;
    VstTestHost host;
};
