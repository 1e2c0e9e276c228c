/*
 * Reads and writes the program stream. Reading takes the tag, then readBody (magic, version,
 * count, records, bank trailer), then the performance settings if they are asked for. At each step
 * a short read or a value out of range ends the read at once with a verdict. Records are built in
 * the image, never in the plug-in's own records. writeProgramBody writes the same order after the
 * caller's tag, and writePerformanceSettings writes its fields in the order readPerformance reads
 * them.
 */
#include "Q9ProgramStream.h"

#include <cmath>

#include "Q9Vst/Q9Audio/TonewheelSet.h"
#include "src/base/StreamTag.h"
#include "src/base/TInOut.h"
#include "src/base/TStr.h"

namespace {

// Index of expression within a record; a bank's trailer stores the edit buffer's value at this
// index.
constexpr int kExpressionIndex = 25;
constexpr int kBankCount = Q9Program::kRecordCount;

bool isUnitValue(float value)
{
    // Both ends count: 0.0 and 1.0 pass, while NaN and 1.0001 fail.
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

bool readInt(TInOut& stream, std::int32_t& value)
{
    return stream.ReadLongs(&value, 1) == 1;
}

bool readUnitValue(TInOut& stream, float& value)
{
    return stream.ReadFloats(&value, 1) == 1 && isUnitValue(value);
}

// A name of any stored length is cut to what a program keeps; a length the
// stream cannot hold refuses the record.
bool readRecord(TInOut& stream, Q9Program& record)
{
    // ReadString may throw an int, caught here, or set the stream's failed state, checked next;
    // either way the record is refused.
    TStr name;
    try {
        stream.ReadString(name);
    } catch (int) {
        return false;
    }
    if (stream.Failed())
        return false;
    // setName keeps at most 23 characters, so a 30-character stored name becomes its first 23.
    record.setName(name.Text());
    float values[Q9Program::kValueCount];
    if (stream.ReadFloats(values, Q9Program::kValueCount) != Q9Program::kValueCount)
        return false;
    for (int i = 0; i < Q9Program::kValueCount; ++i) {
        if (!isUnitValue(values[i]))
            return false;
        // A value outside 0..1 refuses the whole stream, but the values before it are already in
        // record; that is why the image must not be used after a non-ok verdict.
        record.setValue(i, values[i]);
    }
    return true;
}

bool isProgramNumber(std::int32_t program)
{
    return program >= 0 && program < Q9Program::kProgramCount;
}

bool readPerformance(TInOut& stream, Q9PerformanceSettings& p)
{
    // The && chain stops at the first failed read and leaves the later fields as they were;
    // complete is then false, so the range checks below cannot make the result true.
    const bool complete = readUnitValue(stream, p.expression) && readInt(stream, p.currentProgram) &&
        readInt(stream, p.lowerSplit) && readInt(stream, p.pedalSplit) && readInt(stream, p.upperTranspose) &&
        readInt(stream, p.lowerTranspose) && readInt(stream, p.pedalTranspose) && readInt(stream, p.maxTones) &&
        readInt(stream, p.tonewheelSetId) && readInt(stream, p.pageIndex);
    // Split keys must lie in 0..127, and each transpose in -12..12, both ends included.
    const auto isKey = [](std::int32_t key) { return key >= 0 && key <= 127; };
    const auto isTranspose = [](std::int32_t t) { return t >= -12 && t <= 12; };
    // Any tone count the wheels can give plays, also one the tones menu does
    // not list (it then marks its first entry).
    const bool playableTones = p.maxTones >= 1 && p.maxTones <= TonewheelSet::kTones;
    return complete && isProgramNumber(p.currentProgram) && isKey(p.lowerSplit) && isKey(p.pedalSplit) &&
        isTranspose(p.upperTranspose) && isTranspose(p.lowerTranspose) && isTranspose(p.pedalTranspose) &&
        playableTones;
}

ProgramStreamVerdict readBody(TInOut& stream, ProgramStreamImage& image)
{
    std::int32_t magic = 0, version = 0;
    if (!readInt(stream, magic))
        return ProgramStreamVerdict::damaged;
    if (magic != kProgramStreamMagic)
        return ProgramStreamVerdict::notOurs;
    if (!readInt(stream, version))
        return ProgramStreamVerdict::damaged;
    // The comparison is unsigned, so a negative version such as -1 reads as a huge number and
    // counts as newer, not as an old version.
    if (static_cast<std::uint32_t>(version) > static_cast<std::uint32_t>(kProgramStreamVersion))
        return ProgramStreamVerdict::newerVersion;
    // Any count but 1 or 121 is damage, which also bounds the vector allocated below.
    if (!readInt(stream, image.count) || (image.count != 1 && image.count != kBankCount))
        return ProgramStreamVerdict::damaged;
    image.records.assign(static_cast<std::size_t>(image.count), Q9Program());
    for (Q9Program& record : image.records)
        if (!readRecord(stream, record))
            return ProgramStreamVerdict::damaged;
    // In a bank's trailer the current program must lie in 0..119; the expression is range-checked
    // but then dropped.
    if (image.count == kBankCount) {
        float expression = 0.0f;
        if (!readInt(stream, image.currentProgram) || !isProgramNumber(image.currentProgram) ||
            !readUnitValue(stream, expression))
            return ProgramStreamVerdict::damaged;
    }
    return ProgramStreamVerdict::ok;
}

}  // namespace

ProgramStreamVerdict readProgramStream(TInOut& stream, ProgramStreamImage& image, Q9PerformanceSettings* performance)
{
    // Without the tag the verdict is badTag before the magic is even read.
    if (!TryReadFileTag(stream))
        return ProgramStreamVerdict::badTag;
    const ProgramStreamVerdict verdict = readBody(stream, image);
    if (verdict != ProgramStreamVerdict::ok)
        return verdict;
    if (performance && !readPerformance(stream, *performance))
        return ProgramStreamVerdict::damaged;
    // A last check of the failed state catches a failure that no single read reported.
    return stream.Failed() ? ProgramStreamVerdict::damaged : ProgramStreamVerdict::ok;
}

bool writeProgramBody(TInOut& stream, const Q9Program* records, int first, int count, std::int32_t currentProgram)
{
    // The magic, version and count are written before the count is checked, so for an invalid
    // count these three longs stay in the stream when false is returned.
    stream.WriteLong(kProgramStreamMagic).WriteLong(kProgramStreamVersion).WriteLong(count);
    if (count != 1 && count != kBankCount)
        return false;
    for (int r = first; r < first + count; ++r) {
        char name[Q9Program::kNameLength + 1];
        records[r].getName(name);
        float values[Q9Program::kValueCount];
        for (int i = 0; i < Q9Program::kValueCount; ++i)
            values[i] = records[r].value(i);
        stream.WriteString(TStr(name));
        stream.WriteFloats(values, Q9Program::kValueCount);
    }
    if (count == kBankCount)
        stream.WriteLong(currentProgram).WriteFloat(records[Q9Program::kEditBuffer].value(kExpressionIndex));
    return !stream.Failed();
}

// No range check happens on writing; readPerformance refuses out-of-range fields when the chunk is
// read back.
void writePerformanceSettings(TInOut& stream, const Q9PerformanceSettings& p)
{
    stream.WriteFloat(p.expression).WriteLong(p.currentProgram).WriteLong(p.lowerSplit).WriteLong(p.pedalSplit);
    stream.WriteLong(p.upperTranspose).WriteLong(p.lowerTranspose).WriteLong(p.pedalTranspose);
    stream.WriteLong(p.maxTones).WriteLong(p.tonewheelSetId).WriteLong(p.pageIndex);
}
