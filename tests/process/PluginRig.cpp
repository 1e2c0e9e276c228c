#include "PluginRig.h"

#include <algorithm>

#include "Registry.h"

namespace {

Q9* lastMade = nullptr;

AEffect* makeQ9(audioMasterCallback audioMaster) {
  OpenAppRegistryKey("Q9");
  WriteRegistryString("TonewheelDir", Q9_TONEWHEEL_DIR);
  WriteRegistryString("PresetDir", Q9_PRESET_DIR);
  Q9::startupFailed = false;
  lastMade = new Q9(audioMaster);
  return Q9::startupFailed ? nullptr : lastMade->getAeffect();
}

constexpr int kUpperEight = 17, kUpperFour = 18, kVolume = 39;

}  // namespace

PluginRig::PluginRig(float rate) {
  host.adopt(makeQ9);
  plugin = lastMade;
  if (!host.effect()) return;
  host.start(rate);
  host.setParameter(kUpperEight, 1.0f);
  host.setParameter(kUpperFour, 0.5f);
  host.setParameter(kVolume, 0.8f);
}

PluginRig::~PluginRig() = default;  // the host's effClose deletes the plug-in

std::vector<float> PluginRig::play(int frames, const std::vector<Note>& notes, const BlockCutter& cutter) {
  std::vector<float> out;
  for (int call = 0, start = 0; start < frames; ++call) {
    const int n = std::min(frames - start, std::max(1, cutter(call)));
    for (const Note& note : notes)
      if (note.frame >= start && note.frame < start + n)
        host.midi(0x90 | note.channel, note.note, note.velocity, note.frame - start);
    const StereoBuffer block = host.render(n);
    out.insert(out.end(), block.left.begin(), block.left.end());
    start += n;
  }
  return out;
}
