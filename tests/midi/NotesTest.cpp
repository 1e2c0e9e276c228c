// Notes from MIDI: which manual and key they reach on each channel, with
// splits, transposition, the hold pedal and the velocity switch, each at the
// frame it was sent for.
#include "OrganRig.h"
#include "Q9ParameterTable.h"
#include "SoundAnalysis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

namespace {

constexpr int kUpper = 0, kLower = 1, kPedal = 2;
// The 8' drawbar of each manual.
constexpr int kEightFoot[] = {q9param::kUpperDrawbars + q9param::kEightFoot,
    q9param::kLowerDrawbars + q9param::kEightFoot, q9param::kPedalDrawbars + q9param::kEightFoot};
constexpr int kHoldPedal = 64;

double levelOf(const std::vector<float>& x, double skipSeconds = 0.05)
{
    return sound::rms(std::span<const float>(x).subspan(std::size_t(skipSeconds * OrganRig::kRate)));
}

TEST(Notes, EachChannelPlaysItsOwnManualAtTheKeysPitch)
{
    for (int channel : {kUpper, kLower, kPedal}) {
        for (int manual : {kUpper, kLower, kPedal}) {
            OrganRig rig;
            rig.host.setParameter(kEightFoot[manual], 1.0f);
            rig.host.noteOn(channel, 57, 100);
            const std::vector<float> x = rig.play(0.5);
            const double level = levelOf(x);
            if (channel != manual) {
                EXPECT_LT(level, kSilent) << "channel " << channel << " with the drawbar of manual " << manual;
                continue;
            }
            EXPECT_GT(level, kSounding) << "channel " << channel;
            const double expected = eightFootOf(57);
            const double pitch = sound::peakFrequency(x, OrganRig::kRate, expected * 0.9, expected * 1.1);
            EXPECT_NEAR(sound::cents(pitch, expected), 0.0, 2.0) << "channel " << channel;
        }
    }
}

TEST(Notes, ChannelsFourToSixteenAreIgnored)
{
    OrganRig rig;
    for (int drawbar : kEightFoot)
        rig.host.setParameter(drawbar, 1.0f);
    for (int channel = 3; channel < 16; ++channel)
        rig.host.noteOn(channel, 60, 100);
    EXPECT_LT(levelOf(rig.play(0.2)), kSilent);
}

// One block with a note on at frame 200 and its note off at frame 400: the
// sound lies between, apart from the one core sample of interpolation.
TEST(Notes, EachEventActsAtItsOwnFrame)
{
    OrganRig rig;
    rig.host.setParameter(kEightFoot[kUpper], 1.0f);
    rig.play(0.01);
    rig.host.noteOn(kUpper, 69, 100, 200);
    rig.host.noteOff(kUpper, 69, 400);
    const StereoBuffer block = rig.host.render(512);
    const std::span<const float> x(block.left);
    EXPECT_LT(sound::rms(x.subspan(0, 200)), kSilent);
    EXPECT_GT(sound::rms(x.subspan(204, 196)), kSounding);
    EXPECT_LT(sound::rms(x.subspan(0, 200)) * 100.0, sound::rms(x.subspan(204, 196)));
    // Once the output low-pass has let the note go (10 ms).
    const std::vector<float> after = rig.play(0.05);
    EXPECT_LT(sound::rms(std::span<const float>(after).subspan(441)), kSilent);
}

struct Routing {
    const char* what;
    int lowerSplit, pedalSplit;
    int upperTranspose, lowerTranspose, pedalTranspose;
    int channel, note;
    int manual, key;  // where the note must land
};

TEST(Notes, SplitsAndTranspositionRouteAndShiftNotes)
{
    const Routing cases[] = {
        {"below the lower split", 60, 36, 0, 0, 0, kUpper, 40, kLower, 40},
        {"below the pedal split", 60, 36, 0, 0, 0, kUpper, 30, kPedal, 30},
        {"above both splits", 60, 36, 0, 0, 0, kUpper, 72, kUpper, 72},
        {"the split note itself", 60, 36, 0, 0, 0, kUpper, 60, kUpper, 60},
        {"splits leave the lower channel alone", 60, 36, 0, 0, 0, kLower, 30, kLower, 30},
        {"lower an octave down", 0, 0, 0, -12, 0, kLower, 60, kLower, 48},
        {"below the keyboard comes back an octave", 0, 0, 0, -12, 0, kLower, 5, kLower, 5},
        {"above the keyboard comes back an octave", 0, 0, 12, 0, 0, kUpper, 120, kUpper, 120},
        {"a split note takes its zone's transposition", 60, 0, 12, -12, 0, kUpper, 50, kLower, 38},
        {"pedal an octave up", 0, 0, 0, 0, 12, kPedal, 40, kPedal, 52},
        {"a far transposition stays on the keyboard", 0, 0, 40, 0, 0, kUpper, 127, kUpper, 119},
        {"a far transposition down stays on it", 0, 0, 0, -30, 0, kLower, 0, kLower, 6},
        {"any transposition stays on it", 0, 0, INT32_MIN, 0, 0, kUpper, 0, kUpper, 4},
    };
    for (const Routing& c : cases) {
        OrganRig rig;
        Q9AudioData& engine = rig.engine();
        engine.lowerSplit = c.lowerSplit;
        engine.pedalSplit = c.pedalSplit;
        engine.upperTranspose = c.upperTranspose;
        engine.lowerTranspose = c.lowerTranspose;
        engine.pedalTranspose = c.pedalTranspose;
        rig.host.noteOn(c.channel, c.note, 100);
        rig.play(0.01);
        int down = 0;
        for (int manual = 0; manual < 3; ++manual)
            for (int key = 0; key < 128; ++key)
                if (engine.keyVelocity(manual, key) != 0) {
                    ++down;
                    EXPECT_EQ(manual, c.manual) << c.what;
                    EXPECT_EQ(key, c.key) << c.what;
                }
        EXPECT_EQ(down, 1) << c.what;
    }
}

// A host restores a project whose lower manual plays an octave down: the
// chunk's performance settings end with the upper, lower and pedal
// transpositions, the tone limit, the set and the editor page.
void restoreLowerTranspose(OrganRig& rig, std::int32_t semitones)
{
    std::vector<char> chunk = rig.host.getChunk();
    constexpr std::size_t kFromTheEnd = 5 * sizeof(std::int32_t);
    ASSERT_GT(chunk.size(), kFromTheEnd);
    std::memcpy(chunk.data() + chunk.size() - kFromTheEnd, &semitones, sizeof semitones);
    ASSERT_EQ(rig.host.setChunk(chunk), 1);
}

TEST(Notes, TranspositionMovesThePitch)
{
    OrganRig rig;
    restoreLowerTranspose(rig, -12);
    rig.host.setParameter(kEightFoot[kLower], 1.0f);
    rig.host.noteOn(kLower, 69, 100);
    const std::vector<float> x = rig.play(0.5);
    const double expected = eightFootOf(57);
    EXPECT_NEAR(sound::cents(sound::peakFrequency(x, OrganRig::kRate, 200, 240), expected), 0.0, 2.0);
}

TEST(Notes, TheNextUpperNoteBecomesTheSplitPointWhenAsked)
{
    OrganRig rig;
    Q9AudioData& engine = rig.engine();
    engine.learnLowerSplit = 1;
    engine.learnPedalSplit = 1;
    rig.host.noteOn(kUpper, 50, 100);
    rig.play(0.01);
    EXPECT_EQ(engine.lowerSplit, 50);
    EXPECT_EQ(engine.learnLowerSplit, 0);
    EXPECT_EQ(engine.learnPedalSplit, 1) << "one flag per note, the lower split first";
    rig.host.noteOn(kUpper, 30, 100);
    rig.play(0.01);
    EXPECT_EQ(engine.pedalSplit, 30);
    EXPECT_EQ(engine.learnPedalSplit, 0);
    EXPECT_NE(engine.keyVelocity(kLower, 30), 0) << "the learning note plays with the old split";
    rig.host.noteOn(kUpper, 20, 100);
    rig.host.noteOn(kUpper, 40, 100);
    rig.play(0.01);
    EXPECT_NE(engine.keyVelocity(kPedal, 20), 0);
    EXPECT_NE(engine.keyVelocity(kLower, 40), 0);
}

TEST(Notes, TheHoldPedalKeepsReleasedKeysSoundingUntilItIsLetGo)
{
    OrganRig rig;
    rig.host.setParameter(kEightFoot[kLower], 1.0f);
    rig.host.noteOn(kLower, 60, 100);
    rig.host.controlChange(kLower, kHoldPedal, 127);
    rig.play(0.05);
    rig.host.noteOff(kLower, 60);
    EXPECT_GT(levelOf(rig.play(0.2)), kSounding);
    rig.host.controlChange(kUpper, kHoldPedal, 0);
    EXPECT_GT(levelOf(rig.play(0.1)), kSounding) << "the upper pedal holds nothing of the lower manual";
    rig.host.controlChange(kLower, kHoldPedal, 63);
    rig.play(0.05);
    EXPECT_LT(levelOf(rig.play(0.1), 0.0), kSilent);
    rig.host.noteOn(kLower, 60, 100);
    rig.host.noteOff(kLower, 60, 256);
    rig.play(0.05);
    EXPECT_LT(levelOf(rig.play(0.1), 0.0), kSilent) << "without the pedal a release stops the key";
}

// Releases the hold pedal keeps, the pedal pressed again and messages the
// organ ignores change no sample, while a release on a manual without the
// pedal down acts at its own frame among them.
TEST(Notes, EventsThatChangeNoSoundLeaveEverySampleAsItWas)
{
    auto lowerReleasedAt301 = [](bool withSilentEvents) {
        OrganRig rig;
        rig.host.setParameter(kEightFoot[kLower], 1.0f);
        rig.host.controlChange(kUpper, kHoldPedal, 127);
        rig.host.noteOn(kUpper, 60, 100);
        rig.host.noteOn(kUpper, 64, 100);
        rig.host.noteOn(kLower, 48, 100);
        rig.play(0.05);
        if (withSilentEvents) {
            rig.host.noteOff(kUpper, 60, 100);
            rig.host.controlChange(kUpper, kHoldPedal, 127, 150);
            rig.host.noteOn(kUpper, 64, 0, 200);
            rig.host.midi(0xE0, 0, 64, 250);  // pitch bend
            rig.host.noteOn(5, 60, 100, 290);  // a channel without a manual
            rig.host.noteOff(kUpper, 60, 300);
        }
        rig.host.noteOff(kLower, 48, 301);
        const std::vector<float> block = rig.host.render(512).left;
        // Once the output low-pass has let the note go (10 ms).
        const std::vector<float> after = rig.play(0.05);
        EXPECT_LT(sound::rms(std::span<const float>(after).subspan(441)), kSilent) << "the lower key is let go";
        return block;
    };
    const std::vector<float> plain = lowerReleasedAt301(false);
    ASSERT_GT(sound::rms(std::span<const float>(plain).subspan(0, 300)), kSounding);
    EXPECT_EQ(lowerReleasedAt301(true), plain);
}

TEST(Notes, ReleasingTheHoldPedalClicksForFourMilliseconds)
{
    OrganRig rig;
    rig.host.setParameter(q9param::kKeyClick, 1.0f);
    rig.host.setParameter(kEightFoot[kLower], 1.0f);
    rig.host.controlChange(kLower, kHoldPedal, 127);
    rig.host.noteOn(kLower, 60, 100);
    rig.host.noteOff(kLower, 60);
    rig.play(0.05);
    Q9AudioData& engine = rig.engine();
    ASSERT_EQ(engine.transients.clickRemaining, 0);
    rig.host.controlChange(kLower, kHoldPedal, 0);
    rig.host.render(1);
    // The release was handled before the block's one host sample, which
    // ran no core sample or one (factor 2).
    const int length = int(0.5f + 4.0f * engine.coreSamplesPerMs);
    EXPECT_GE(engine.transients.clickRemaining, length - 1);
    EXPECT_LE(engine.transients.clickRemaining, length);
}

struct Touch {
    float velocitySwitch;
    int velocity;
    int stored;
};

TEST(Notes, TheVelocitySwitchDecidesWhetherTouchCounts)
{
    const Touch cases[] = {{0.0f, 10, 64}, {0.0f, 127, 64}, {1.0f, 10, 10}, {1.0f, 127, 127}};
    double levelPerVelocity[std::size(cases)] = {};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Touch& c = cases[i];
        OrganRig rig;
        rig.host.setParameter(q9param::kVelocityOn, c.velocitySwitch);
        rig.host.setParameter(kEightFoot[kUpper], 1.0f);
        rig.play(0.01);
        rig.host.noteOn(kUpper, 60, c.velocity);
        const std::vector<float> x = rig.play(0.3);
        EXPECT_EQ(rig.engine().keyVelocity(kUpper, 60), c.stored) << "switch " << c.velocitySwitch;
        levelPerVelocity[i] = levelOf(x) / double(c.stored);
    }
    // The level follows the velocity that counts.
    for (double level : levelPerVelocity)
        EXPECT_NEAR(level / levelPerVelocity[0], 1.0, 0.05);
}

// With the velocity switch on, a hard touch clicks louder than a soft one,
// and a full key click louder than half of it, also against the tone it
// starts: the click's share of the onset's brightness (its first
// difference) over the tone's own.
TEST(Notes, AHardTouchClicksLouderThanASoftOne)
{
    struct Touch {
        int velocity;
        float click;
    };
    const Touch touches[] = {{127, 1.0f}, {40, 1.0f}, {127, 0.5f}};
    double excess[3] = {};
    for (int i = 0; i < 3; ++i) {
        OrganRig rig;
        rig.host.setParameter(q9param::kVelocityOn, 1.0f);
        rig.host.setParameter(q9param::kKeyClick, touches[i].click);
        rig.host.setParameter(kEightFoot[kUpper], 1.0f);
        rig.play(0.01);
        rig.host.noteOn(kUpper, 60, touches[i].velocity);
        const std::vector<float> x = rig.play(0.2);
        std::vector<float> slope(x.size());
        for (std::size_t k = 1; k < x.size(); ++k)
            slope[k] = x[k] - x[k - 1];
        const std::span<const float> all(slope);
        const double onset = sound::rms(all.subspan(1, std::size_t(0.004 * OrganRig::kRate)));
        const double steady = sound::rms(all.subspan(std::size_t(0.1 * OrganRig::kRate)));
        ASSERT_GT(steady, 0.0);
        excess[i] = onset / steady;
    }
    EXPECT_GT(excess[0], 2.0) << "a hard touch clicks";
    EXPECT_GT(excess[0], 1.5 * excess[1]) << "a soft touch clicks less";
    EXPECT_GT(excess[0], 1.5 * excess[2]) << "half the key click clicks less";
}

}  // namespace

// The keyboards take the notes of a host call at its end. An all-notes-off
// that another thread makes meanwhile (a menu, a suspend) darkens the notes
// played before it; those after it stay lit.
TEST(Notes, TheKeyboardsForgetOnlyTheNotesBeforeAnAllNotesOffFromAnotherThread)
{
    Q9KeyMailbox box;
    box.showKey(kUpper, 60, 100);
    box.releaseAll();
    box.showKey(kLower, 64, 90);
    box.send();
    EXPECT_EQ(box.takeChanged(kUpper, 0), 0u);
    EXPECT_EQ(box.takeChanged(kLower, 1), 1u);
    EXPECT_EQ(box.velocity(kLower, 64), 90);

    box.showKey(kPedal, 40, 80);
    box.releaseAll();
    box.send();
    EXPECT_EQ(box.takeChanged(kPedal, 0), 0u);
}
