/*
 * Starts the organ in a host at a given rate, sets three parameters, and plays a note list with
 * block sizes taken from a cutter.
 */
#include "PluginRig.h"

#include "InProcessOrgan.h"

namespace {

constexpr int kUpperEight = 17, kUpperFour = 18, kVolume = 39;

}  // namespace

PluginRig::PluginRig(float rate)
{
    plugin = startOrgan(host, rate);
    // If the start fails, plugin stays null and no parameters are set; tests check the effect
    // before they play.
    if (!plugin)
        return;
    host.setParameter(kUpperEight, 1.0f);
    host.setParameter(kUpperFour, 0.5f);
    host.setParameter(kVolume, 0.8f);
}

std::vector<float> PluginRig::play(int frames, const std::vector<Note>& notes, const BlockCutter& cutter)
{
    // Each note is sent in the slice that contains its frame, with its offset into that slice, so
    // no note is sent twice. A note whose frame lies beyond the rendered frames is never sent.
    return renderLeft(host, frames, cutter, [&](int start, int n) {
        for (const Note& note : notes)
            if (note.frame >= start && note.frame < start + n)
                host.midi(0x90 | note.channel, note.note, note.velocity, note.frame - start);
    });
}
