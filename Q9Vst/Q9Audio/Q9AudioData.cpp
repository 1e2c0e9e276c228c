#include "Q9AudioData.h"

#include <cmath>

namespace {

// A silent set the engine plays until the first real one is installed: one
// zero sample per wheel, counters that never leave position 0.
std::unique_ptr<TonewheelSet> silentSet()
{
    auto set = std::make_unique<TonewheelSet>();
    set->sampleCount = 1;
    return set;
}

}  // namespace

Q9AudioData::Q9AudioData(Q9* owner)
    : owner(owner), installed(silentSet()), tonewheels(installed.get()), playing(installed.get())
{
    expTable[0] = std::exp2(-20.0f);
    for (int i = 1; i <= kExpSteps; ++i) {
        expTable[i] = float(std::exp2((i - 1200) / 60.0));
        expSlope[i - 1] = expTable[i] - expTable[i - 1];
    }
    drive.buildCurve(*this);
    // The rate of a host that never sends one.
    setHostRate(44100.0f);
    tone.layOutLanes(*playing, waveTable(), counterReload());
}

Q9AudioData::~Q9AudioData() = default;

void Q9AudioData::setKeyVelocity(int manual, int note, int velocity)
{
    if (manual < 0 || manual >= kManuals || note < 0 || note >= 128)
        return;
    std::atomic_ref<uint8_t> key(velocities(manual)[note]);
    // A key struck again as it stands leaves the sums as they are and asks
    // for no rebuild (a key held by the pedal and played again, a release of
    // a key that is up).
    if (key.load(std::memory_order_relaxed) == uint8_t(velocity))
        return;
    key.store(uint8_t(velocity), std::memory_order_relaxed);
    changedKeys[manual][note / 64].fetch_or(uint64_t(1) << (note % 64), std::memory_order_release);
    markMixDirty();
}

int Q9AudioData::keyVelocity(int manual, int note) const
{
    if (manual < 0 || manual >= kManuals || note < 0 || note >= 128)
        return 0;
    uint8_t* keys = const_cast<Q9AudioData*>(this)->velocities(manual);
    return std::atomic_ref<uint8_t>(keys[note]).load(std::memory_order_relaxed);
}
