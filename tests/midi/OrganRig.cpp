#include "OrganRig.h"

#include "Q9Edit.h"
#include "Registry.h"
#include "WheelModel.h"


#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr int kBlock = 512;

// The settings the organ reads when it starts: our generated sets.
void pointAtTheGeneratedSets()
{
    static const bool done = [] {
        std::filesystem::create_directories(Q9_MIDI_CONFIG_DIR);
        setenv("Q9_CONFIG_DIR", Q9_MIDI_CONFIG_DIR, 1);
        OpenAppRegistryKey("Q9");
        WriteRegistryString("TonewheelDir", Q9_TONEWHEEL_SET_DIR);
        return true;
    }();
    (void)done;
}

AEffect* organEntry(audioMasterCallback audioMaster)
{
    Q9::startupFailed = false;
    auto* organ = new Q9Edit(audioMaster);
    if (Q9::startupFailed) {
        delete organ;
        return nullptr;
    }
    return organ->getAeffect();
}

}  // namespace

float plainValue(int index)
{
    constexpr int kExpression = 25, kVibratoMix = 35, kVolume = 39, kBody = 40, kBright = 41;
    if (index < 24)
        return 0.0f;
    switch (index) {
    case kExpression:
    case kVibratoMix:
    case kVolume:
    case kBright: return 1.0f;
    case kBody: return 10.0f / 28.0f;  // neither cut nor boost
    default: return index < 32 ? 0.0f : 0.5f;
    }
}

OrganRig::OrganRig()
{
    pointAtTheGeneratedSets();
    if (!host.adopt(organEntry))
        throw std::runtime_error("the organ did not start: " + host.loadError());
    host.start(kRate, kBlock);
    host.dispatch(effMainsChanged, 0, 0);
    for (int i = 0; i < Q9::kParameterCount; ++i)
        host.setParameter(i, plainValue(i));
    host.dispatch(effMainsChanged, 0, 1);
    // Lets the fades of the settings run out.
    play(0.2);
}

Q9& OrganRig::organ()
{
    return *static_cast<Q9*>(static_cast<AudioEffect*>(host.effect()->object));
}

std::vector<float> OrganRig::play(double seconds)
{
    std::vector<float> left;
    const auto frames = std::size_t(seconds * kRate);
    while (left.size() < frames) {
        const StereoBuffer block = host.render(int(std::min<std::size_t>(kBlock, frames - left.size())));
        left.insert(left.end(), block.left.begin(), block.left.end());
    }
    return left;
}

double eightFootOf(int key)
{
    return WheelModel::frequency(key - WheelModel::kFirstNote);
}
