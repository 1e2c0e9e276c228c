#pragma once

#include <atomic>
#include <cstdint>

#include "IMidiClock.h"

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<std::int32_t>::is_always_lock_free);

class TMidiClock : public TBase, public IMidiClock {
public:
    TMidiClock();

    void SetSampleRate(float rate) override;
    void SongPosition(int, int) override { }
    void Clock(int samplePos) override;
    void Start(int samplePos) override;
    VstTimeInfo* GetTimeInfo() override;

    // A tempo measured at or below this is taken for a stray and dropped.
    static constexpr float kSlowestTempo = 30.0f;

private:
    std::atomic<std::int32_t> windowCount_ {0};
    std::atomic<std::int32_t> totalCount_ {0};
    // -1 until the first measurement: the first window starts before sample 0.
    std::atomic<std::int32_t> lastPosition_ {-1};
    std::atomic<float> tempo_ {120.0f};
    std::atomic<float> sampleRate_ {44100.0f};
    VstTimeInfo info_ {};
};
