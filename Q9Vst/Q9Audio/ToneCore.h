#pragma once

#include <cstdint>

#include "TonewheelSet.h"

// The tone core: the sums each wheel gets from the keys and the drawbars,
// the active wheel list made from them, its lanes and the counters that
// step through the waves. The sums are in WheelSums.cpp, the list in
// WheelMix.cpp, the lanes in WheelLanes.cpp, and its setup (the counters'
// restart, the sums emptied) in ToneCore.cpp; the core steps that read the
// list are in ToneCoreFrames.h, inlined into each build of the render code.
// Audio thread only: the engine hands it the playing set and its tables,
// and the settings it mixes with.
struct ToneCore {
    // The manuals, in the order of their MIDI channels.
    static constexpr int kManuals = 3;
    static constexpr int kUpper = 0;
    static constexpr int kLower = 1;
    static constexpr int kPedal = 2;
    // The sums the wheel list is made from follow the keys one change at a
    // time, in units of `kMixUnit`, so that taking a key's share away leaves
    // exactly what was there before it came (floats would keep rounding
    // leftovers).
    static constexpr double kMixUnit = 0x1p-32;
    static constexpr int kLanes = TonewheelSet::kCounterStep;

    // What each key's share was made with: a drawbar or the percussion moves
    // the shares of the keys down, a new set makes the sums anew; the
    // vibrato switches change every wheel's gains.
    struct MixRecipe {
        const TonewheelSet* set = nullptr;
        float upperGain[TonewheelSet::kManualDrawbars] = {};
        float lowerGain[TonewheelSet::kManualDrawbars] = {};
        float pedalGain[TonewheelSet::kPedalDrawbars] = {};
        int32_t percussionDrawbar = -1;  // -1 while the percussion is off
        float upperVibrato = 0.0f;
        float lowerVibrato = 0.0f;
    };

    // A new set or core rate, whose tables `waves` and `reload` give the
    // counters' cycles and the wave starts: every counter at the start of
    // its cycle, no wheel listed until the list is made anew, and the
    // counters' lanes laid out.
    void adopt(const TonewheelSet& set, const int32_t* waves, const int32_t* reload);
    // Every counter at the start of its cycle (a suspend's reset).
    void restartCounters(const int32_t* reload);
    // Finds where the tables lay each counter's wheels side by side.
    void layOutLanes(const TonewheelSet& set, const int32_t* waves, const int32_t* reload);
    // The sums emptied for a new set (`recipe`), every wheel touched.
    void clearSums(const MixRecipe& recipe);

    // Moves one key's share in the sums from velocity `from` to `to`.
    void moveKeyShare(const TonewheelSet& set, int manual, int key, int from, int to);
    // Moves the shares of the keys down on one drawbar of a manual from gain
    // `from` to another gain `to`, or the percussion's from one drawbar to
    // another.
    void moveDrawbar(const TonewheelSet& set, int manual, int drawbar, float from, float to);
    void movePercussion(const TonewheelSet& set, int from, int to);
    void touchAllWheels();
    // The gains of the touched wheels from their sums, into the active list
    // (at most `most` + 1 wheels, their wave starts from `waves`) and its
    // lanes.
    void mixTouchedWheels(const TonewheelSet& set, const int32_t* waves, int32_t most);
    // Sorts the active wheel list into the lanes the tone generation reads.
    void arrangeLanes();

    int32_t wheelContacts[TonewheelSet::kTones] = {};
    int64_t wheelUpperUnits[TonewheelSet::kTones] = {};
    int64_t wheelLowerUnits[TonewheelSet::kTones] = {};
    int64_t wheelPercUnits[TonewheelSet::kTones] = {};
    int32_t upperKeysDown = 0;
    // The velocities the sums hold.
    uint8_t mixedVelocity[kManuals][TonewheelSet::kKeys] = {};
    uint64_t mixedDown[kManuals][2] = {};  // a bit per key the sums hold down
    // Each wheel's gains on the three buses, made anew for the wheels whose
    // sums changed (a bit per wheel in `touchedWheels`); `soundingWheels`
    // has a bit per wheel with any gain.
    float wheelVibGain[TonewheelSet::kTones] = {};
    float wheelDryGain[TonewheelSet::kTones] = {};
    float wheelPercGain[TonewheelSet::kTones] = {};
    uint64_t touchedWheels[2] = {};
    uint64_t soundingWheels[2] = {};
    MixRecipe mixedWith;

    int32_t activeLast = -1;
    int32_t activeWave[TonewheelSet::kTones] = {};  // index into the playing set's samples
    int32_t counters[TonewheelSet::kCounters] = {};
    int32_t activeCounter[TonewheelSet::kTones] = {};
    float activeVibGain[TonewheelSet::kTones] = {};
    float activeDryGain[TonewheelSet::kTones] = {};
    float activePercGain[TonewheelSet::kTones] = {};
    // The active list as the tone generation reads it. The wheels of one
    // counter lie side by side in a set (wave starts one float apart, the
    // counter stepping by eight), so one read of eight neighbouring samples
    // serves up to eight of them: lane group g reads from
    // `laneStart[g]` + the position of counter `laneCounter[g]`, lane j with
    // the gains of the wheel whose wave starts j floats further (0 where no
    // active wheel does). Wheels that fit no group are read alone
    // (`looseWheels` indices into the active list). `counterLanes` gives
    // where each counter's lanes start in the playing tables, -1 where its
    // wheels are not side by side.
    int32_t laneGroups = 0;
    int32_t laneCounter[TonewheelSet::kCounters] = {};
    int32_t laneStart[TonewheelSet::kCounters] = {};
    int32_t counterLanes[TonewheelSet::kCounters] = {};
    alignas(32) float laneVibGain[TonewheelSet::kCounters][kLanes] = {};
    alignas(32) float laneDryGain[TonewheelSet::kCounters][kLanes] = {};
    alignas(32) float lanePercGain[TonewheelSet::kCounters][kLanes] = {};
    int32_t looseCount = 0;
    int32_t looseWheels[TonewheelSet::kTones] = {};
    // The groups stand in the order of their counters. Where each wheel lies
    // in its counter's lanes (-1 where the counter has none), whether no two
    // wheels of a counter share a lane, each counter's group (-1 without
    // one), a bit per counter with a group, and whether the lanes hold every
    // sounding wheel. While that stays so, a rebuild writes only the lanes
    // of the wheels whose gains it changed.
    int32_t wheelLane[TonewheelSet::kTones] = {};
    bool lanesUnique = false;
    int32_t laneGroupOf[TonewheelSet::kCounters] = {};
    uint32_t laneCountersUsed = 0;
    bool lanesWhole = false;

private:
    void touchWheel(int32_t w) { touchedWheels[w / 64] |= uint64_t(1) << (w % 64); }
    void updateWheelGains(const TonewheelSet& set);
    // The active list made anew from the sounding wheels (at most `most` + 1),
    // its lanes, and what it was made from.
    void listSoundingWheels(const TonewheelSet& set, const int32_t* waves, int32_t most, const uint64_t (&touched)[2]);
    // The new gains of the touched wheels into a list that holds every
    // sounding wheel and keeps holding the same, and into their lanes: false
    // where the lanes must be arranged anew.
    bool updateListedGains(const TonewheelSet& set, const uint64_t (&touched)[2]);
    // Writes the lanes of the `touched` wheels from their gains, when the
    // groups stay as they are: the counters with sounding wheels
    // (`soundingCounters`, a bit each) are those with groups, and no wheel
    // is read alone. False where the lanes must be arranged anew.
    bool updateTouchedLanes(const TonewheelSet& set, const uint64_t (&touched)[2], uint32_t soundingCounters);
    // Whether the lanes can follow wheel by wheel: they hold every sounding
    // wheel, no two wheels share a lane, none is read alone, and the counters
    // with sounding wheels (`soundingCounters`) are those with groups.
    bool lanesFollowWheels(uint32_t soundingCounters) const;
    // Wheel w's lane from its gains (0 while it is silent); false for a
    // sounding wheel without one.
    bool writeLane(const TonewheelSet& set, int w, bool sounding);

    // The sounding wheels the active list was last made from and how many it
    // took (-1 when the limit cut it), and each listed wheel's index in it.
    // Behind the states the render loop reads, so that they keep their
    // places in the cache.
    uint64_t listedWheels[2] = {};
    int32_t listedCount = -1;
    int32_t wheelPlace[TonewheelSet::kTones] = {};
};
