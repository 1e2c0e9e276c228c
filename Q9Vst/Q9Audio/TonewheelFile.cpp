/*
 * Parses a tonewheel-set file held in memory into a `TonewheelSet`. A `Cursor` walks the bytes as
 * little-endian 32-bit words and fixed 32-byte names. `readSet` checks the header field by field,
 * then the body's size fields. It then reads the tables in file order, skipping `extraCount`
 * words, and the samples. Last, it turns the wave starts from byte offsets into float indices and
 * leaves the final check to `isPlayable`.
 */
#include "TonewheelFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace TonewheelFile {
namespace {

// Little-endian reads that never pass the end: a read that would fails and
// leaves the cursor where it was.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes(bytes) { }

    std::size_t remaining() const { return bytes.size() - at; }

    bool read(int32_t& value)
    {
        if (remaining() < 4)
            return false;
        const uint8_t* p = bytes.data() + at;
        // Shifting the bytes into place gives little-endian order on any host; doing it in
        // `uint32_t` keeps the top byte from overflowing a signed int, so bytes 01 00 00 80 give
        // 0x80000001.
        value = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        at += 4;
        return true;
    }

    bool read(float& value)
    {
        int32_t bits = 0;
        if (!read(bits))
            return false;
        // The word is taken as raw float bits, so NaN or infinity pass here; `isPlayable` rejects
        // them later.
        value = std::bit_cast<float>(bits);
        return true;
    }

    template <class T> bool read(T* values, std::size_t count)
    {
        // Dividing what remains, rather than multiplying `count` by 4, keeps a huge count from
        // overflowing; with the whole span checked up front, the single reads below cannot fail.
        if (remaining() / 4 < count)
            return false;
        for (std::size_t i = 0; i < count; ++i)
            read(values[i]);
        return true;
    }

    template <class T, std::size_t N, std::size_t M> bool read(T (&table)[N][M]) { return read(&table[0][0], N * M); }

    template <class T, std::size_t N> bool read(T (&table)[N]) { return read(&table[0], N); }

    bool readName(std::string& name)
    {
        if (remaining() < std::size_t(kNameBytes))
            return false;
        const char* text = reinterpret_cast<const char*>(bytes.data() + at);
        // The name ends at the first NUL, or after all 32 bytes when there is none; the cursor
        // moves the full field either way.
        name.assign(text, std::find(text, text + kNameBytes, '\0'));
        at += kNameBytes;
        return true;
    }

    bool skip(std::size_t count)
    {
        if (remaining() < count)
            return false;
        at += count;
        return true;
    }

private:
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
};

bool readHeader(Cursor& in, Header& header)
{
    return in.read(header.magic) && in.read(header.reserved) && in.read(header.id) && in.readName(header.name) &&
        in.read(header.kind);
}

// Wave offsets are bytes from the first sample, rounded down to whole floats.
void readWaveStarts(int32_t (&starts)[TonewheelSet::kTones])
{
    // Clearing the two low bits, then dividing: byte offset 13 becomes 12, then float index 3.
    for (int32_t& start : starts)
        start = (start & ~3) / 4;
}

}  // namespace

bool readHeader(std::span<const uint8_t> bytes, Header& header)
{
    Cursor in(bytes);
    return readHeader(in, header);
}

Verdict readSet(std::span<const uint8_t> bytes, Header& header, TonewheelSet& set)
{
    Cursor in(bytes);
    if (!in.read(header.magic))
        return Verdict::damaged;
    if (header.magic != kMagic)
        return Verdict::wrongMagic;
    if (!in.read(header.reserved) || !in.read(header.id) || !in.readName(header.name) || !in.read(header.kind))
        return Verdict::damaged;
    if (header.kind != kPlayableKind)
        return Verdict::wrongKind;

    int32_t dataSize = 0, reserved = 0, tones = 0, extraCount = 0;
    if (!in.read(dataSize) || !in.read(reserved) || !in.read(tones))
        return Verdict::damaged;
    if (tones != TonewheelSet::kTones)
        return Verdict::wrongToneCount;
    // The cast makes a negative size huge, so -4 is rejected here as 4294967292.
    if (uint32_t(dataSize) > TonewheelSet::kSampleAreaBytes)
        return Verdict::tooMuchData;
    // A negative count would become a huge `size_t` in the skip below.
    if (!in.read(extraCount) || extraCount < 0)
        return Verdict::damaged;

    const bool whole = in.read(set.manualKeyWheel) && in.read(set.pedalKeyWheel) && in.read(set.wheelCounter) &&
        in.read(set.manualKeyLevel) && in.read(set.pedalKeyLevel) && in.read(set.wheelLoad) &&
        in.read(set.drawbarSteps) && in.read(set.rotorTable) && in.read(set.scannerProfile) &&
        in.skip(std::size_t(extraCount) * 4) && in.read(set.counterReload24k) && in.read(set.counterReload22k) &&
        in.read(set.wavePtr24k) && in.read(set.wavePtr22k);
    // `dataSize` is already bounded by the area, so `sampleCount` fits it; any trailing 1 to 3
    // bytes are dropped.
    set.sampleCount = dataSize / 4;
    if (!whole || !in.read(set.sampleArea, std::size_t(set.sampleCount)))
        return Verdict::damaged;
    readWaveStarts(set.wavePtr24k);
    readWaveStarts(set.wavePtr22k);
    return set.isPlayable() ? Verdict::ok : Verdict::damaged;
}

}  // namespace TonewheelFile
