#include "TMidiClock.h"

#include <algorithm>
#include <cmath>

#include "src/base/Factory.h"

IBase* IMidiClock::New()
{
    return NewObject<TMidiClock>();
}

IMidiClock* IMidiClock::FromBase(IBase* base)
{
    return FromBaseCast<IMidiClock>(base);
}

TMidiClock::TMidiClock()
{
    info_.sampleRate = 44100.0;
    info_.tempo = 120.0;
    info_.timeSigNumerator = 4;
    info_.timeSigDenominator = 4;
    info_.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid;
}

void TMidiClock::SetSampleRate(float rate)
{
    sampleRate_.store(rate);
}

void TMidiClock::Start(int)
{
    totalCount_.store(0);
}

// About once a second of audio the clocks counted since the last measurement
// give a tempo; the followed tempo moves towards it by the fraction of the
// deviation, and jumps to it when they differ by a tenth or more.
void TMidiClock::Clock(int samplePos)
{
    totalCount_.fetch_add(1);
    if (samplePos == 0)
        return;
    const std::int32_t last = lastPosition_.load();
    const float rate = sampleRate_.load();
    if (float(samplePos) <= float(last) + rate) {
        windowCount_.fetch_add(1);
        return;
    }
    const std::int32_t n = windowCount_.exchange(1);
    lastPosition_.store(samplePos);
    const float measured = float(n) / 24.0f / float(double(samplePos) - last) * rate * 60.0f;
    if (!(measured > kSlowestTempo))
        return;
    const float tempo = tempo_.load();
    const float g = std::min(std::fabs(tempo - measured) * 10.0f / tempo, 1.0f);
    tempo_.store(tempo * (1.0f - g) + measured * g);
}

VstTimeInfo* TMidiClock::GetTimeInfo()
{
    info_.samplePos = std::max(lastPosition_.load(), 0);
    info_.sampleRate = sampleRate_.load();
    info_.ppqPos = totalCount_.load() / 24.0;
    info_.tempo = std::floor(tempo_.load() + 0.5f);
    return &info_;
}
