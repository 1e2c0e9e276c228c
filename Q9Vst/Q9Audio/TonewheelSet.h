#pragma once

#include <cstddef>
#include <cstdint>

// The tables and sampled waves of one tonewheel set. The loader fills one
// aside (value-initialise it: `std::make_unique<TonewheelSet>()` gives all
// zeros), checks it with `isPlayable` and hands it to
// `Q9AudioData::installTonewheelSet`; from then on it is read-only.
//
// Wave starts are indices of floats in `sampleArea` (the file's byte offset
// with its two low bits cleared, divided by 4), never addresses, so a set can
// be built anywhere and moved.
struct TonewheelSet {
    static constexpr int kTones = 91;
    static constexpr int kCounters = 12;
    static constexpr int kKeys = 128;
    static constexpr int kManualDrawbars = 9;
    static constexpr int kPedalDrawbars = 6;
    static constexpr int kDrawbarPositions = 9;
    static constexpr int kRotorSteps = 128;
    static constexpr int kScannerProfiles = 3;
    static constexpr int kScannerTaps = 16;
    static constexpr std::size_t kSampleAreaBytes = 810816;
    static constexpr int kSampleAreaFloats = int(kSampleAreaBytes / sizeof(float));
    // The tone generation steps every counter down by this much per core sample.
    static constexpr int kCounterStep = 8;

    // In file order.
    int32_t manualKeyWheel[kManualDrawbars][kKeys];
    int32_t pedalKeyWheel[kPedalDrawbars][kKeys];
    int32_t wheelCounter[kTones];
    float manualKeyLevel[kManualDrawbars][kKeys];
    float pedalKeyLevel[kPedalDrawbars][kKeys];
    float wheelLoad[kTones];
    float drawbarSteps[kDrawbarPositions];
    float rotorTable[kRotorSteps];
    float scannerProfile[kScannerProfiles][kScannerTaps];
    int32_t counterReload24k[kCounters];
    int32_t counterReload22k[kCounters];
    int32_t wavePtr24k[kTones];  // index of each wheel's first float, 24 kHz core
    int32_t wavePtr22k[kTones];  // the same, 22.05 kHz core
    // Floats of `sampleArea` that hold the set's data (`dataSize` / 4); the
    // rest stays zero.
    int32_t sampleCount;
    // On a cache line of its own: the tone generation reads eight floats at
    // a time from where a set lays each counter's wheels (eight floats apart
    // in our sets), and reads that cross from one line to the next cost more.
    alignas(64) float sampleArea[kSampleAreaFloats];

    // True when the engine can play the set without reading outside it: every
    // wheel and counter index in range, reloads not negative, every wave of
    // either rate long enough for its counter's reload (positions 0 to reload),
    // `sampleCount` within the area, every loading constant above 0, every
    // number finite, and samples, levels, loads and drawbar steps within
    // bounds well beyond what a set of ours holds.
    bool isPlayable() const;
};
