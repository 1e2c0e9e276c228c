/*
 * Turns a tonewheel set into the bytes of a set file. A private Writer appends 32-bit
 * little-endian words, floats by their bit pattern and whole tables element by element.
 * setFileBytes then calls it field by field in the file's fixed order, which is the layout a
 * reader must follow.
 */
#include "SetWriter.h"

#include <bit>

namespace {

class Writer {
public:
    // Emits the lowest byte first, so the output is little-endian whatever the host's byte order.
    void put(int32_t value)
    {
        const uint32_t bits = uint32_t(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(bits >> shift));
    }
    // The float's IEEE bits are stored unchanged rather than converted to an integer value.
    void put(float value) { put(std::bit_cast<int32_t>(value)); }

    template <class T> void put(const T* values, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            put(values[i]);
    }
    // A two-dimensional table is written row after row, N * M values from [0][0].
    template <class T, std::size_t N, std::size_t M> void put(const T (&table)[N][M]) { put(&table[0][0], N * M); }
    template <class T, std::size_t N> void put(const T (&table)[N]) { put(&table[0], N); }

    void putName(const std::string& name)
    {
        // Pads with zero bytes or cuts at kNameBytes; a name of exactly that length gets no
        // terminating zero.
        for (int i = 0; i < TonewheelFile::kNameBytes; ++i)
            bytes.push_back(i < int(name.size()) ? uint8_t(name[std::size_t(i)]) : uint8_t(0));
    }

    void putOffsets(const int32_t (&starts)[TonewheelSet::kTones])
    {
        // Wave starts are float indices; times 4 they become byte offsets, so index 10 is written
        // as 40.
        for (int32_t start : starts)
            put(start * 4);
    }

    std::vector<uint8_t> bytes;
};

}  // namespace

std::vector<uint8_t> setFileBytes(const TonewheelFile::Header& header, const TonewheelSet& set)
{
    Writer out;
    out.put(header.magic);
    out.put(header.reserved);
    out.put(header.id);
    out.putName(header.name);
    out.put(header.kind);
    // Four bytes per float actually used.
    out.put(set.sampleCount * 4);  // dataSize
    out.put(int32_t(0));  // reserved
    out.put(int32_t(TonewheelSet::kTones));
    out.put(int32_t(0));  // extraCount
    out.put(set.manualKeyWheel);
    out.put(set.pedalKeyWheel);
    out.put(set.wheelCounter);
    out.put(set.manualKeyLevel);
    out.put(set.pedalKeyLevel);
    out.put(set.wheelLoad);
    out.put(set.drawbarSteps);
    out.put(set.rotorTable);
    out.put(set.scannerProfile);
    out.put(set.counterReload24k);
    out.put(set.counterReload22k);
    out.putOffsets(set.wavePtr24k);
    out.putOffsets(set.wavePtr22k);
    // Only the first sampleCount floats are written, not the whole area.
    out.put(set.sampleArea, std::size_t(set.sampleCount));
    return std::move(out.bytes);
}
