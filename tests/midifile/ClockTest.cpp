// The host's time information and the tempo it follows from an external
// MIDI clock.
#include <gtest/gtest.h>

#include "EPtr.h"
#include "IMidiClock.h"

namespace {

constexpr float kRate = 44100.0f;

struct Clock {
    Clock() { clock->SetSampleRate(kRate); }
    // count clocks spread over the second after position from, then the
    // clock at from + span (beyond that second) that measures them.
    int measure(int from, int count, int span)
    {
        for (int i = 1; i <= count; ++i)
            clock->Clock(from + 1 + i * (int(kRate) - 2) / (count + 1));
        clock->Clock(from + span);
        return from + span;
    }
    double tempo() { return clock->GetTimeInfo()->tempo; }

    EPtr<IMidiClock> clock {IMidiClock::FromBase(IMidiClock::New())};
};

TEST(MidiClock, TheRecordStartsAsTheHostOffersIt)
{
    Clock c;
    const VstTimeInfo* info = c.clock->GetTimeInfo();
    static_assert(sizeof(VstTimeInfo) == 88);
    EXPECT_EQ(info->flags, 0x2602);
    EXPECT_EQ(info->timeSigNumerator, 4);
    EXPECT_EQ(info->timeSigDenominator, 4);
    EXPECT_EQ(info->tempo, 120.0);
    EXPECT_EQ(info->ppqPos, 0.0);
    EXPECT_EQ(info->sampleRate, kRate);
    // No measurement yet: the position is 0, not the window's start before it.
    EXPECT_EQ(info->samplePos, 0.0);
}

TEST(MidiClock, TheTempoFollowsMeasurements)
{
    {
        // 25 clocks in 45937 samples: 60 BPM, half the tempo, taken at once.
        Clock c;
        const int at = c.measure(-1, 25, 45937);
        const VstTimeInfo* info = c.clock->GetTimeInfo();
        EXPECT_EQ(info->tempo, 60.0);
        EXPECT_EQ(info->samplePos, double(at));
        EXPECT_DOUBLE_EQ(info->ppqPos, 26.0 / 24.0);
    }
    {
        // A clock at sample 0 is counted in quarter notes, not in the window.
        Clock c;
        c.clock->Clock(0);
        c.measure(-1, 25, 45937);
        EXPECT_EQ(c.tempo(), 60.0);
        EXPECT_DOUBLE_EQ(c.clock->GetTimeInfo()->ppqPos, 27.0 / 24.0);
    }
    {
        // 126 against 120 moves half way: 123.
        Clock c;
        int at = c.measure(-1, 0, 44200);  // too slow to count: the tempo stays
        EXPECT_EQ(c.tempo(), 120.0);
        at = c.measure(at, 51, 45500);  // 52 clocks in 45500 samples: 126 BPM
        EXPECT_EQ(c.tempo(), 123.0);
    }
    {
        // 25 BPM is taken for a stray and dropped.
        Clock c;
        int at = c.measure(-1, 0, 44200);
        at = c.measure(at, 19, 84672);  // 20 clocks in 84672 samples: 26 BPM
        at = c.measure(at, 17, 79380);  // 18 in 79380: 25 BPM
        EXPECT_EQ(c.tempo(), 120.0);
    }
}

TEST(MidiClock, AStartMessageCountsQuarterNotesAgain)
{
    Clock c;
    c.measure(-1, 47, 45000);
    EXPECT_DOUBLE_EQ(c.clock->GetTimeInfo()->ppqPos, 2.0);
    c.clock->Start(46000);
    EXPECT_EQ(c.clock->GetTimeInfo()->ppqPos, 0.0);
    c.clock->Clock(46500);
    EXPECT_DOUBLE_EQ(c.clock->GetTimeInfo()->ppqPos, 1.0 / 24.0);
}

}  // namespace
