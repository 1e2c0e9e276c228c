#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "KeyTransients.h"
#include "OutputStage.h"
#include "Overdrive.h"
#include "RotarySpeaker.h"
#include "ToneCore.h"
#include "TonewheelSet.h"
#include "VibratoScanner.h"

class Q9;

// The two core rates of the tone generation; a set holds tables for both.
enum class CoreRate : int32_t { k22050, k24000 };

// The tone engine's one record of state: key states, parameters in engine
// units, the active wheel list and the state of the whole signal path. The
// tables of the loaded tonewheel set live in a `TonewheelSet` published whole.
//
// Threads: the audio thread renders and owns everything below the key states;
// other threads write key states (through `setKeyVelocity`), set `mixDirty`,
// install sets and change the core rate. The active wheel list is rebuilt
// only on the audio thread, at block start and after events, when `mixDirty`
// is set.
class Q9AudioData {
public:
    static constexpr int kManuals = ToneCore::kManuals;  // 0 upper, 1 lower, 2 pedal
    static constexpr int kExpSteps = 2400;

    explicit Q9AudioData(Q9* owner);
    virtual ~Q9AudioData();
    Q9AudioData(const Q9AudioData&) = delete;
    Q9AudioData& operator=(const Q9AudioData&) = delete;

    // 2^((x - 1200) / 60), linearly interpolated: 1200 + 9.96578428466 * dB
    // gives 10^(dB/20); 1381.88158 + 5 * note gives a MIDI note's frequency in
    // Hz (note 69 = 440). Below 0 (or NaN) gives 0, from 2400 on 2^20.
    float expLookup(float x) const
    {
        if (!(x > -1.0f))
            return 0.0f;
        if (x >= float(kExpSteps))
            return expTable[kExpSteps];
        const int i = int(x);
        return expTable[i] + (x - float(i)) * expSlope[i];
    }

    // Frequency in Hz of a (fractional) MIDI note number.
    float noteFrequency(float note) const { return expLookup(1381.88158f + 5.0f * note); }

    // The two coefficients of a state-variable filter at `note` (a MIDI note
    // number) with `damping` in [0, 1), for a host sample period.
    void svfCoefficients(float note, float damping, float period, float& f, float& q) const;
    void svfCoefficients(float note, float damping, float& f, float& q) const
    {
        svfCoefficients(note, damping, hostPeriod, f, q);
    }

    // Loads the set with this id from the owner's catalogue (1 loaded or
    // already current, 0 unknown id, -1 refused with its message shown).
    int32_t loadTonewheelSet(int32_t id);

    // --- Tonewheel set hand-over -------------------------------------------
    // Installs a set built aside (any thread but the audio thread, since it
    // frees memory; one installing thread at a time). Refuses (returns false, keeps the current set) a set that is not
    // playable. The audio thread adopts it at its next block start, resetting
    // the counters and rebuilding the wheel list. The set it replaces is freed
    // by a later install or `releaseRetiredSets` once the audio thread has
    // begun a block after the install (so no block can still be reading it).
    bool installTonewheelSet(std::unique_ptr<TonewheelSet> set);
    // Frees the replaced sets the audio thread can no longer reach.
    void releaseRetiredSets();
    // The newest installed set (any thread). On the audio thread the reference
    // stays valid until the end of the current block, elsewhere until the next
    // install.
    const TonewheelSet& tonewheelSet() const { return *tonewheels.load(std::memory_order_seq_cst); }
    // The tables of the set the audio thread renders with, at the playing
    // core rate (audio thread, or while no block runs).
    const int32_t* waveTable() const
    {
        return playingRate == CoreRate::k24000 ? playing->wavePtr24k : playing->wavePtr22k;
    }
    const int32_t* counterReload() const
    {
        return playingRate == CoreRate::k24000 ? playing->counterReload24k : playing->counterReload22k;
    }
    const TonewheelSet& playingSet() const { return *playing; }

    // --- Key states (any thread) ---------------------------------------------
    // The manuals, in the order of their MIDI channels.
    static constexpr int kUpper = ToneCore::kUpper;
    static constexpr int kLower = ToneCore::kLower;
    static constexpr int kPedal = ToneCore::kPedal;

    // Stores a key's velocity (0 = up) on manual 0 (upper), 1 (lower) or
    // 2 (pedal) and marks the mix dirty, where the velocity changes.
    // Out-of-range manuals or notes are ignored.
    void setKeyVelocity(int manual, int note, int velocity);
    int keyVelocity(int manual, int note) const;
    void markMixDirty() { mixDirty.store(1, std::memory_order_release); }
    // Clears the key states, held keys and hold flags (any thread) and marks
    // the mix dirty: the list is empty from the next rebuild on.
    void allNotesOff();

    // --- Rendering (audio thread) --------------------------------------------
    // At the start and the end of every host call that renders. The start
    // adopts a newly installed set or core rate (counters reset, wheel list
    // rebuilt), then rebuilds the wheel list if the mix is dirty.
    void beginBlock();
    void endBlock();
    // Rebuilds the active wheel list when `mixDirty` is set (after events).
    void rebuildIfDirty();
    void rebuildWheelMix();
    // Brings the wheel sums up to the key states: the shares of the keys
    // written since, or of every key when the drawbars, the percussion or
    // the set changed.
    void takeKeyChanges();
    // Writes `frames` host samples into left and right.
    void render(float* left, float* right, int32_t frames) { renderPath(*this, left, right, frames); }
    // One core sample of the tone generation into `coreOut` (the previous one
    // moves to `corePrevOut`).
    void coreStep();

    // The code that renders. Three builds of it, whose samples differ only
    // in their last bits: one for every x86-64 processor, one that uses AVX2
    // and fused multiply-adds, and that one again with AVX-512's registers;
    // the engine takes the last the processor can run, unless
    // "Q9_ENGINE_BASELINE" is set in the environment.
    using RenderPath = void (*)(Q9AudioData& engine, float* left, float* right, int32_t frames);
    static RenderPath baselinePath();
    // Null where the processor lacks AVX2 or FMA.
    static RenderPath widePath();
    // Null where the processor lacks those or AVX-512 (F and VL).
    static RenderPath widestPath();
    // The one for this processor and environment.
    static RenderPath processorPath();
    RenderPath renderPath = processorPath();

    // --- Rate and suspend ----------------------------------------------------
    // One of the six host rates the organ plays at (22.05, 24, 44.1, 48,
    // 88.2 and 96 kHz, 5 Hz either side).
    static bool supportsHostRate(float rate);
    // Selects core rate, oversampling factor and every rate-dependent
    // coefficient for a host rate, also those that parameters set; false
    // (nothing changed) for a rate that is not supported.
    bool setHostRate(float rate);
    // The reset of a suspend: counters, key click, interpolation, rotor
    // phases and every filter, drive and rotor state, so that a resume
    // starts from silence.
    void resetForSuspend();
    // Every state the signal keeps from one sample to the next, to silence.
    void clearSignalStates();

    // --- Effect stages -------------------------------------------------------
    // Starts the 20 ms ramps of volume, body and the rotor coefficients from
    // where they are towards their current targets.
    void startMixRamps();
    // The 20 ms mix ramps and the rotary speaker's switch, once per core
    // sample while `mixRampCount` is above 0.
    void mixRampStep();
    // At the end of the scanner's glide (about every 9.08 ms): the slow work
    // (denormal guards, the rotors' motion, the meter and the displays).
    void glideEnd();
    // At a glide end: the rotors' motion on the playing set's curve (while
    // the speaker is on).
    void rotorMotion();

    // Display values for the editor: written at every 10th glide end, read at
    // the editor's idle (tag 59 drive, 57 horn, 58 drum).
    std::atomic<float> displayDrive {0.0f};
    std::atomic<float> displayHorn {0.0f};
    std::atomic<float> displayDrum {0.0f};

    Q9* owner;

    // Header and key state.
    uint8_t upperVelocity[128] = {};
    uint8_t lowerVelocity[128] = {};
    uint8_t pedalVelocity[128] = {};
    uint8_t upperHeld[128] = {};
    uint8_t lowerHeld[128] = {};
    uint8_t pedalHeld[128] = {};
    float expTable[kExpSteps + 1];
    float expSlope[kExpSteps];

    // Note-handling settings.
    int32_t learnLowerSplit = 0;
    int32_t learnPedalSplit = 0;
    int32_t pedalSplit = 0;
    int32_t lowerSplit = 0;
    int32_t pedalTranspose = 0;
    int32_t lowerTranspose = 0;
    int32_t upperTranspose = 0;

    // Parameters in engine units.
    float upperDrawbarGain[9] = {};
    float lowerDrawbarGain[9] = {};
    float pedalDrawbarGain[6] = {};
    float upperVibrato = 1.0f;
    float lowerVibrato = 0.0f;
    float coreSamplesPerMs = 24.0f;
    float corePeriod = 1.0f / 22050.0f;
    float hostPeriod = 1.0f / 44100.0f;
    float coreAngularStep = 6.283f / 22050.0f;
    int32_t maxTones = 91;
    int32_t velocityOn = 0;
    int32_t upperHold = 0;
    int32_t lowerHold = 0;
    int32_t pedalHold = 0;

    // Set by any thread where the wheel mix must be rebuilt, and a bit per
    // key of each manual written since the tone core's sums took it (any
    // thread sets, the audio thread takes).
    std::atomic<int32_t> mixDirty {0};
    std::atomic<uint64_t> changedKeys[kManuals][2] = {};

    // Core rate: `coreRate` is what `setSampleRate` selected (any thread);
    // `playingRate` is what the audio thread renders with, adopted at block
    // start together with a counter reset and a wheel-list rebuild.
    std::atomic<CoreRate> coreRate {CoreRate::k22050};
    CoreRate playingRate = CoreRate::k22050;

    // Displays and counters.
    float upsampleInverse = 0.0f;
    int32_t meterCountdown = 0;

    ToneCore tone;

    KeyTransients transients;

    VibratoScanner scanner;

    // Output, ramps and stages.
    int32_t mixRampCount = 0;
    OutputStage output;
    float coreOut = 0.0f;
    float corePrevOut = 0.0f;
    Overdrive drive;
    float hostAngularStep = 6.283f / 44100.0f;
    float hostSamplesPerMs = 48.0f;
    RotarySpeaker rotor;
    int32_t upsamplePhase = 0;
    int32_t upsampleMask = 0;

private:
    void publishDisplays();
    // A manual's velocities, picked without a table built at every note.
    uint8_t* velocities(int manual)
    {
        return manual == kUpper ? upperVelocity : manual == kLower ? lowerVelocity : pedalVelocity;
    }
    ToneCore::MixRecipe currentRecipe() const;
    // The drawbar whose wheels the percussion sounds, -1 while it is off.
    int32_t percussionDrawbar() const;
    // Brings the sums and `mixedWith` up to the drawbars, the percussion and
    // the vibrato switches where they moved (for the same set).
    void takeSettingChanges();

    struct RetiredSet {
        std::unique_ptr<const TonewheelSet> set;
        uint64_t freeFrom;  // the `blockEpoch` of the first block that cannot see it
    };

    std::unique_ptr<const TonewheelSet> installed;  // owns the newest set
    std::atomic<const TonewheelSet*> tonewheels;  // = installed.get()
    const TonewheelSet* playing;  // audio thread's set
    std::atomic<uint64_t> blockEpoch {0};  // odd while a block runs
    std::vector<RetiredSet> retired;  // installer thread only
};
