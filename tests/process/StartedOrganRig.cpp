/*
 * Starts one organ behind the test host with the upper 8' drawbar full, the upper 4' at half and
 * Volume at 0.8. play renders the left channel block by block and sends each note as MIDI inside
 * the block that holds its frame.
 */
#include "StartedOrganRig.h"

#include "InProcessOrgan.h"
#include "Q9ParameterTable.h"

StartedOrganRig::StartedOrganRig(float rate)
{
    plugin = startOrgan(host, rate);
    // If the start fails, plugin stays null and no parameter is set.
    if (!plugin)
        return;
    host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 1.0f);
    host.setParameter(q9param::kUpperDrawbars + q9param::kFourFoot, 0.5f);
    host.setParameter(q9param::kVolume, 0.8f);
}

std::vector<float> StartedOrganRig::play(int frames, const std::vector<Note>& notes, const BlockCutter& cutter)
{
    return renderLeft(host, frames, cutter, [&](int start, int n) {
        for (const Note& note : notes)
            if (note.frame >= start && note.frame < start + n)
                host.midi(0x90 | note.channel, note.note, note.velocity, note.frame - start);
    });
}
