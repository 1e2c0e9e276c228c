#include "OrganRig.h"

#include "BlockRender.h"
#include "InProcessOrgan.h"
#include "Q9ParameterScales.h"
#include "Q9ParameterTable.h"
#include "Registry.h"
#include "TestFolders.h"
#include "WheelModel.h"

#include <stdexcept>

namespace {

constexpr int kBlock = 512;

}  // namespace

float plainValue(int index)
{
    using namespace q9param;
    if (index < kRotorSpeed)
        return 0.0f;
    switch (index) {
    case kExpression:
    case kVibratoMix:
    case kVolume:
    case kBright:
        return 1.0f;
    case kBody:
        return q9ParameterValue(kBody, 0.0f);  // neither cut nor boost
    default:
        return index < 32 ? 0.0f : 0.5f;
    }
}

OrganRig::OrganRig()
{
    // The plain sound stands on no bank: the organ starts on its own
    // initial programs.
    testFolders();
    DeleteRegistryValue("PresetDir");
    plugin = startOrgan(host, kRate, kBlock);
    if (!plugin)
        throw std::runtime_error("the organ did not start: " + host.loadError());
    host.dispatch(effMainsChanged, 0, 0);
    for (int i = 0; i < Q9::kParameterCount; ++i)
        host.setParameter(i, plainValue(i));
    host.dispatch(effMainsChanged, 0, 1);
    // Lets the fades of the settings run out.
    play(0.2);
}

std::vector<float> OrganRig::play(double seconds)
{
    return renderLeft(host, int(seconds * kRate), [](int) { return kBlock; });
}

double eightFootOf(int key)
{
    return WheelModel::frequency(key - WheelModel::kFirstNote);
}
