// Reading tonewheel-set files: the refusals the loader reports, and that a
// short, damaged or hostile file is never taken as playable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "SetBytes.h"
#include "ShippedSets.h"
#include "TonewheelFile.h"

namespace {

using Verdict = TonewheelFile::Verdict;

using namespace setbytes;

// The first shipped set, read once; every test works on a copy of it.
const Bytes& cleanSet()
{
    static const Bytes bytes = shipped::fileBytes(shipped::setFiles().front());
    return bytes;
}

Verdict read(const Bytes& bytes, TonewheelFile::Header& header, TonewheelSet& set)
{
    return TonewheelFile::readSet(bytes, header, set);
}

// Reads into a throwaway set on the heap; only the verdict is kept.
Verdict read(const Bytes& bytes)
{
    auto set = std::make_unique<TonewheelSet>();
    TonewheelFile::Header header;
    return read(bytes, header, *set);
}

// One change to a clean file and the verdict the reader must give for it.
struct Damage {
    const char* what;
    void (*apply)(Bytes&);
    Verdict verdict;
};

// Offsets step through 4-byte fields, so "4 * 300" is the manual wheel entry at index 300. The
// first six damages have verdicts of their own. All the rest must come out damaged, whether they
// are truncations at each section, bad counts, out-of-range indices or offsets, or non-finite or
// huge floats. The flipped-bit entry XORs byte 3 of a little-endian float, which holds its sign
// and top exponent bits.
const Damage kDamages[] = {
    {"wrong magic", [](Bytes& b) { b[0] ^= 1; }, Verdict::wrongMagic},
    {"kind 0", [](Bytes& b) { putInt(b, kKind, 0); }, Verdict::wrongKind},
    {"kind 1", [](Bytes& b) { putInt(b, kKind, 1); }, Verdict::wrongKind},
    {"90 tones", [](Bytes& b) { putInt(b, kTones, 90); }, Verdict::wrongToneCount},
    {"data size 810817", [](Bytes& b) { putInt(b, kDataSize, 810817); }, Verdict::tooMuchData},
    {"negative data size", [](Bytes& b) { putInt(b, kDataSize, -4); }, Verdict::tooMuchData},
    {"empty", [](Bytes& b) { b.clear(); }, Verdict::damaged},
    {"three bytes", [](Bytes& b) { b.resize(3); }, Verdict::damaged},
    {"header cut", [](Bytes& b) { b.resize(40); }, Verdict::damaged},
    {"body cut before the tone count", [](Bytes& b) { b.resize(kTones); }, Verdict::damaged},
    {"tables cut", [](Bytes& b) { b.resize(kManualLevels + 2); }, Verdict::damaged},
    {"wave offsets cut", [](Bytes& b) { b.resize(kWaves22k + 100); }, Verdict::damaged},
    {"samples one byte short", [](Bytes& b) { b.pop_back(); }, Verdict::damaged},
    {"data size beyond the file", [](Bytes& b) { putInt(b, kDataSize, getInt(b, kDataSize) + 4); }, Verdict::damaged},
    {"negative extra count", [](Bytes& b) { putInt(b, kExtraCount, -1); }, Verdict::damaged},
    {"huge extra count", [](Bytes& b) { putInt(b, kExtraCount, 0x7fffffff); }, Verdict::damaged},
    {"manual wheel 91", [](Bytes& b) { putInt(b, kManualWheels + 4 * 300, 91); }, Verdict::damaged},
    {"pedal wheel -1", [](Bytes& b) { putInt(b, kPedalWheels + 4 * 7, -1); }, Verdict::damaged},
    {"counter 12", [](Bytes& b) { putInt(b, kWheelCounters + 4 * 40, 12); }, Verdict::damaged},
    {"negative reload", [](Bytes& b) { putInt(b, kReload22k + 4 * 3, -8); }, Verdict::damaged},
    {"reload past the waves", [](Bytes& b) { putInt(b, kReload24k + 4 * 11, 1 << 24); }, Verdict::damaged},
    {"wave past the data", [](Bytes& b) { putInt(b, kWaves24k + 4 * 90, getInt(b, kDataSize)); }, Verdict::damaged},
    {"negative wave offset", [](Bytes& b) { putInt(b, kWaves22k, -4); }, Verdict::damaged},
    {"wheel load 0", [](Bytes& b) { putFloat(b, kWheelLoads + 4 * 17, 0.0f); }, Verdict::damaged},
    {"NaN level", [](Bytes& b) { putFloat(b, kManualLevels + 4 * 500, std::numeric_limits<float>::quiet_NaN()); },
        Verdict::damaged},
    {"infinite rotor curve", [](Bytes& b) { putFloat(b, kRotorTable + 4 * 9, std::numeric_limits<float>::infinity()); },
        Verdict::damaged},
    {"NaN sample", [](Bytes& b) { putFloat(b, kSamples + 4 * 1234, std::numeric_limits<float>::quiet_NaN()); },
        Verdict::damaged},
    // Finite but far beyond anything a set holds.
    {"huge level", [](Bytes& b) { putFloat(b, kManualLevels + 4 * 500, 3e38f); }, Verdict::damaged},
    {"huge pedal level", [](Bytes& b) { putFloat(b, kPedalLevels + 4 * 20, -3e38f); }, Verdict::damaged},
    {"huge wheel load", [](Bytes& b) { putFloat(b, kWheelLoads + 4 * 3, 1e30f); }, Verdict::damaged},
    {"huge drawbar step", [](Bytes& b) { putFloat(b, kDrawbarSteps + 4 * 8, 1e20f); }, Verdict::damaged},
    {"sample with a flipped exponent bit", [](Bytes& b) { b[kSamples + 4 * 2000 + 3] ^= 0x40; }, Verdict::damaged},
};

TEST(TonewheelFile, RefusesWrongAndDamagedFiles)
{
    // Each damage starts from a fresh copy of the clean bytes, so one damage never hides behind
    // another.
    for (const Damage& damage : kDamages) {
        Bytes bytes = cleanSet();
        damage.apply(bytes);
        EXPECT_EQ(read(bytes), damage.verdict) << damage.what;
    }
}

TEST(TonewheelFile, ReadsTheHeaderAndTheWholeSet)
{
    auto set = std::make_unique<TonewheelSet>();
    TonewheelFile::Header header;
    // Kind 2 is the accepted kind, since 0 and 1 are refused above. sampleCount counts floats, so
    // it is the data size over 4. A wave offset is stored in bytes in the file and in floats in
    // the set, so a file offset of 400 gives 100.
    ASSERT_EQ(read(cleanSet(), header, *set), Verdict::ok);
    EXPECT_EQ(header.magic, TonewheelFile::kMagic);
    EXPECT_EQ(header.kind, 2);
    EXPECT_NE(header.id, 0);
    EXPECT_NE(header.id, 9999);
    EXPECT_EQ(set->sampleCount, getInt(cleanSet(), kDataSize) / 4);
    EXPECT_EQ(set->wavePtr22k[5] * 4, getInt(cleanSet(), kWaves22k + 4 * 5));
}

TEST(TonewheelFile, AcceptsTheFullSampleArea)
{
    // A sample area filled to its largest size, here with zero samples, is still accepted, so the
    // size bound is inclusive.
    Bytes bytes = cleanSet();
    bytes.resize(kSamples + TonewheelSet::kSampleAreaBytes, 0);
    putInt(bytes, kDataSize, int32_t(TonewheelSet::kSampleAreaBytes));
    EXPECT_EQ(read(bytes), Verdict::ok);
}

// Three extra words are inserted where reserved words go, and the count says so. Every field after
// them moves 12 bytes, hence the +12 on the 24k wave offset. Adding 3 to that offset must round
// down to the same float index, so both reads give identical sets.
TEST(TonewheelFile, SkipsExtraWordsAndRoundsWaveOffsetsDown)
{
    Bytes bytes = cleanSet();
    const Bytes extra(3 * 4, 0xA5);
    bytes.insert(bytes.begin() + std::ptrdiff_t(kExtraWords), extra.begin(), extra.end());
    putInt(bytes, kExtraCount, 3);
    putInt(bytes, kWaves24k + 12 + 4 * 7, getInt(bytes, kWaves24k + 12 + 4 * 7) + 3);

    auto original = std::make_unique<TonewheelSet>(), shifted = std::make_unique<TonewheelSet>();
    TonewheelFile::Header header;
    ASSERT_EQ(read(cleanSet(), header, *original), Verdict::ok);
    ASSERT_EQ(read(bytes, header, *shifted), Verdict::ok);
    // memcmp compares every byte of the two sets, so any field that was read differently shows up.
    EXPECT_EQ(0, std::memcmp(original.get(), shifted.get(), sizeof(TonewheelSet)));
}

// The name field is 32 bytes with no room kept for a terminator. Filled, it reads as all 32
// characters; with a NUL at index 5, it reads as five. A 47-byte buffer, one byte short of the
// header, is refused.
TEST(TonewheelFile, NameEndsAtTheFirstNulOrFillsAll32Bytes)
{
    Bytes bytes = cleanSet();
    TonewheelFile::Header header;
    std::memset(bytes.data() + kName, 'A', 32);
    ASSERT_TRUE(TonewheelFile::readHeader(bytes, header));
    EXPECT_EQ(header.name, std::string(32, 'A'));
    bytes[kName + 5] = 0;
    ASSERT_TRUE(TonewheelFile::readHeader(bytes, header));
    EXPECT_EQ(header.name, "AAAAA");
    EXPECT_FALSE(TonewheelFile::readHeader(Bytes(47, 0), header));
}

}  // namespace
