#include "TonewheelSet.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace {

template <class T, std::size_t N> bool allFinite(const T (&values)[N])
{
    return std::all_of(std::begin(values), std::end(values), [](const auto& v) {
        if constexpr (std::is_array_v<std::remove_cvref_t<decltype(v)>>)
            return allFinite(v);
        else
            return std::isfinite(v);
    });
}

bool wheelsInRange(const int32_t* wheels, int count)
{
    return std::all_of(wheels, wheels + count, [](int32_t w) { return w >= 0 && w < TonewheelSet::kTones; });
}

bool wavesFit(const TonewheelSet& set, const int32_t* reload, const int32_t* start)
{
    if (!std::all_of(reload, reload + TonewheelSet::kCounters, [](int32_t r) { return r >= 0; }))
        return false;
    for (int w = 0; w < TonewheelSet::kTones; ++w) {
        const int64_t last = int64_t(start[w]) + reload[set.wheelCounter[w]];
        if (start[w] < 0 || last >= set.sampleCount)
            return false;
    }
    return true;
}

}  // namespace

bool TonewheelSet::isPlayable() const
{
    if (sampleCount < 0 || sampleCount > kSampleAreaFloats)
        return false;
    if (!wheelsInRange(&manualKeyWheel[0][0], kManualDrawbars * kKeys) ||
        !wheelsInRange(&pedalKeyWheel[0][0], kPedalDrawbars * kKeys))
        return false;
    if (!std::all_of(
            std::begin(wheelCounter), std::end(wheelCounter), [](int32_t c) { return c >= 0 && c < kCounters; }))
        return false;
    if (!wavesFit(*this, counterReload24k, wavePtr24k) || !wavesFit(*this, counterReload22k, wavePtr22k))
        return false;
    // A wheel's share of its contacts is load / (contacts - 1 + load).
    if (!std::all_of(std::begin(wheelLoad), std::end(wheelLoad), [](float load) { return load > 0.0f; }))
        return false;
    return allFinite(manualKeyLevel) && allFinite(pedalKeyLevel) && allFinite(wheelLoad) && allFinite(drawbarSteps) &&
        allFinite(rotorTable) && allFinite(scannerProfile) &&
        std::all_of(sampleArea, sampleArea + sampleCount, [](float s) { return std::isfinite(s); });
}
