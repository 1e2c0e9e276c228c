#include "TonewheelSet.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace {

// Our generator writes samples within +-3, contact levels within 0..16,
// drawbar steps within 0..1 and loading constants up to about 17; these
// bounds leave a wide margin. A value beyond them (a huge level, a sample with a flipped
// exponent bit) would drive the filters into infinity and NaN, which stay.
constexpr float kSampleBound = 4.0f;
constexpr float kLevelBound = 64.0f;
constexpr float kStepBound = 4.0f;
constexpr float kLoadBound = 100.0f;

bool within(float v, float bound)
{
    return std::fabs(v) <= bound;  // false for NaN
}

template <class T, std::size_t N> bool allWithin(const T (&values)[N], float bound)
{
    return std::all_of(std::begin(values), std::end(values), [bound](const auto& v) {
        if constexpr (std::is_array_v<std::remove_cvref_t<decltype(v)>>)
            return allWithin(v, bound);
        else
            return within(v, bound);
    });
}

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
    if (!std::all_of(
            std::begin(wheelLoad), std::end(wheelLoad), [](float load) { return load > 0.0f && load <= kLoadBound; }))
        return false;
    return allWithin(manualKeyLevel, kLevelBound) && allWithin(pedalKeyLevel, kLevelBound) &&
        allWithin(drawbarSteps, kStepBound) && allFinite(rotorTable) && allFinite(scannerProfile) &&
        std::all_of(sampleArea, sampleArea + sampleCount, [](float s) { return within(s, kSampleBound); });
}
