#include "Q9.h"

#include "Q9Vst/Q9Audio/Q9AudioData.h"
#include "SharedField.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int kKeys = 128;
constexpr int kOctave = 12;
constexpr int kMaxVelocity = 127;
constexpr int kFixedVelocity = 64;  // every note, while the velocity switch is off
constexpr int kHoldDown = 64;

// A manual's own one of three fields (picked without a table built on the
// stack at every note).
template <class T> T& ofManual(int manual, T& upper, T& lower, T& pedal)
{
    return manual == Q9AudioData::kUpper ? upper : manual == Q9AudioData::kLower ? lower : pedal;
}

uint8_t* heldKeys(Q9AudioData& d, int manual)
{
    return ofManual(manual, d.upperHeld, d.lowerHeld, d.pedalHeld);
}

int32_t& holdFlag(Q9AudioData& d, int manual)
{
    return ofManual(manual, d.upperHold, d.lowerHold, d.pedalHold);
}

int transposeOf(const Q9AudioData& d, int manual)
{
    return shared(ofManual(manual, d.upperTranspose, d.lowerTranspose, d.pedalTranspose));
}

// A transposed note that leaves the keyboard comes back by octaves, so no
// transposition, wherever it was set, can reach outside the 128 keys.
int keyIndex(int note, int transpose)
{
    int key = note + std::clamp(transpose, -kKeys, kKeys);
    while (key >= kKeys)
        key -= kOctave;
    while (key < 0)
        key += kOctave;
    return key;
}

// Takes a request of the editor's: looked at before it is taken, since
// almost every note finds none and a plain read costs far less.
bool takeRequest(int32_t& request)
{
    std::atomic_ref<int32_t> r(request);
    return r.load(std::memory_order_relaxed) != 0 && r.exchange(0, std::memory_order_relaxed) != 0;
}

// The first note on the upper channel after the editor asked for it becomes
// a split point; true when it did.
bool takeLearntSplit(Q9AudioData& d, int note)
{
    if (takeRequest(d.learnLowerSplit))
        setShared(d.lowerSplit, note);
    else if (takeRequest(d.learnPedalSplit))
        setShared(d.pedalSplit, note);
    else
        return false;
    return true;
}

// The upper channel plays the pedal below the pedal split and the lower
// manual below the lower split.
int zoneOf(const Q9AudioData& d, int note)
{
    if (note < shared(d.pedalSplit))
        return Q9AudioData::kPedal;
    if (note < shared(d.lowerSplit))
        return Q9AudioData::kLower;
    return Q9AudioData::kUpper;
}

// The key click of a press (velocity above 0) or a release (of a key that
// sounded with velocity old), shared out like the key's drawbars and merged
// with a click that is still playing.
void triggerKeyClick(Q9AudioData& d, int manual, int key, int velocity, int old)
{
    const float samplesPerMs = d.coreSamplesPerMs;
    int length = 0;
    float amplitude = 0.0f;
    if (velocity > 0) {
        // Soft touches click longer and quieter.
        const float w = 1.0f - float(velocity) / 128.0f;
        const float w4 = w * w * w * w;
        length = int(0.5f + (4.0f + 3.9f * w4) * samplesPerMs);
        const float a = (1.0f - 0.94f * w4) * d.transients.keyClickLevel;
        amplitude = float(velocity) * a * a;
    } else {
        length = int(0.5f + 4.0f * samplesPerMs);
        const float a = 0.3f * d.transients.keyClickLevel;
        amplitude = float(old) * a * a;
    }

    const TonewheelSet& set = d.tonewheelSet();
    float drawbarSum = 0.0f;
    if (manual == Q9AudioData::kPedal) {
        for (int i = 0; i < TonewheelSet::kPedalDrawbars; ++i)
            drawbarSum += set.pedalKeyLevel[i][key] * d.pedalDrawbarGain[i];
    } else {
        const float* gains = manual == Q9AudioData::kUpper ? d.upperDrawbarGain : d.lowerDrawbarGain;
        for (int i = 0; i < TonewheelSet::kManualDrawbars; ++i)
            drawbarSum += set.manualKeyLevel[i][key] * gains[i];
    }
    const int harmonic = d.transients.percussionHarmonic;
    const bool percussion = manual == Q9AudioData::kUpper && d.transients.percussionOn != 0 && harmonic >= 0 &&
        harmonic < TonewheelSet::kManualDrawbars;
    const float percussionShare = percussion ? set.manualKeyLevel[harmonic][key] : 0.0f;
    const float vibrato = manual == Q9AudioData::kUpper ? d.upperVibrato : d.lowerVibrato;

    const float vibratoPart = drawbarSum * vibrato * amplitude;
    const float dryPart = drawbarSum * (1.0f - vibrato) * amplitude;
    const float percussionPart = 2.0f * amplitude * percussionShare;
    // A much longer click replaces the one playing, a somewhat longer one
    // adds to it, a shorter one is dropped.
    if (length > 2 * d.transients.clickRemaining) {
        d.transients.clickRemaining = length;
        d.transients.clickVibGain = vibratoPart;
        d.transients.clickDryGain = dryPart;
        d.transients.clickPercGain = percussionPart;
    } else if (length > d.transients.clickRemaining) {
        d.transients.clickRemaining = length;
        d.transients.clickVibGain += vibratoPart;
        d.transients.clickDryGain += dryPart;
        d.transients.clickPercGain += percussionPart;
    }
}

// A release while the hold pedal of the key's zone is down keeps the key
// sounding until the pedal is let go: true then, having marked it held.
bool keepIfHeld(Q9AudioData& d, int played, int key)
{
    if (shared(holdFlag(d, played)) != 1)
        return false;
    setShared(heldKeys(d, played)[key], d.keyVelocity(played, key));
    return true;
}

}  // namespace

bool Q9::holdRelease(int note, int manual)
{
    if (!audioData || manual < Q9AudioData::kUpper || manual > Q9AudioData::kPedal || note < 0 || note >= kKeys)
        return false;
    Q9AudioData& d = *audioData;
    if (manual == Q9AudioData::kUpper && (shared(d.learnLowerSplit) != 0 || shared(d.learnPedalSplit) != 0))
        return false;
    const int played = manual == Q9AudioData::kUpper ? zoneOf(d, note) : manual;
    if (!keepIfHeld(d, played, keyIndex(note, transposeOf(d, played))))
        return false;
    keyDisplay.showKey(manual, note, 0);
    return true;
}

void Q9::noteEvent(int note, int velocity, int manual)
{
    if (!audioData || manual < Q9AudioData::kUpper || manual > Q9AudioData::kPedal || note < 0 || note >= kKeys)
        return;
    Q9AudioData& d = *audioData;
    velocity = std::clamp(velocity, 0, kMaxVelocity);
    if (velocity == 0 && holdRelease(note, manual))
        return;
    if (manual == Q9AudioData::kUpper && takeLearntSplit(d, note))
        requestEditorRefresh(kMenusStale);
    // The keyboards show the note as it came, before split, transposition
    // and the velocity switch.
    keyDisplay.showKey(manual, note, velocity);
    const int played = manual == Q9AudioData::kUpper ? zoneOf(d, note) : manual;
    const int key = keyIndex(note, transposeOf(d, played));
    // The split learnt at this release may have moved it into a held zone.
    if (velocity == 0 && keepIfHeld(d, played, key))
        return;
    if (velocity > 0 && d.velocityOn == 0)
        velocity = kFixedVelocity;
    const int old = d.keyVelocity(played, key);
    d.setKeyVelocity(played, key, velocity);
    setShared(heldKeys(d, played)[key], 0);
    triggerKeyClick(d, played, key, velocity, old);
}

void Q9::holdPedal(int value, int manual)
{
    if (!audioData || manual < Q9AudioData::kUpper || manual > Q9AudioData::kPedal)
        return;
    Q9AudioData& d = *audioData;
    if (value >= kHoldDown) {
        setShared(holdFlag(d, manual), 1);
        return;
    }
    setShared(holdFlag(d, manual), 0);
    uint8_t* held = heldKeys(d, manual);
    for (int key = 0; key < kKeys; ++key) {
        if (shared(held[key]) == 0)
            continue;
        setShared(held[key], 0);
        const int old = d.keyVelocity(manual, key);
        d.setKeyVelocity(manual, key, 0);
        triggerKeyClick(d, manual, key, 0, old);
    }
}

// The editor numbers the manuals as the engine does.
static_assert(IOrganEditing::kUpper == Q9AudioData::kUpper && IOrganEditing::kLower == Q9AudioData::kLower &&
    IOrganEditing::kPedals == Q9AudioData::kPedal);

int Q9::transposition(int manual) const
{
    return manual >= Q9AudioData::kUpper && manual <= Q9AudioData::kPedal ? transposeOf(*audioData, manual) : 0;
}

void Q9::setTransposition(int manual, int semitones)
{
    Q9AudioData& d = *audioData;
    if (manual >= Q9AudioData::kUpper && manual <= Q9AudioData::kPedal)
        setShared(ofManual(manual, d.upperTranspose, d.lowerTranspose, d.pedalTranspose), semitones);
}
