/*
 * Writes and recognizes the five-byte tag at the start of a stream and sets the stream's byte
 * order and text mode to match it. ReadTag classifies the first five bytes as one of two known
 * tags or none; ReadFileTag raises the invalid-file message on an unknown tag, while
 * TryReadFileTag answers false.
 */
#include "StreamTag.h"

#include <cstring>

#include "ErrorScheme.h"

TMessage InvalidFileMessage("Not a valid Orvex Q9 file.");

namespace {

constexpr unsigned char kPCTag[5] = {0x3A, 0x01, 0x01, 0x00, 0x00};
constexpr unsigned char kMacTag[5] = {0x3A, 0x02, 0x02, 0x00, 0x00};

enum class Tag { PC, Mac, None };

Tag ReadTag(TInOut& stream)
{
    unsigned char tag[5] = {};
    if (stream.ReadBytes(tag, 5) != 5) {
        return Tag::None;
    }
    if (std::memcmp(tag, kPCTag, 5) == 0) {
        return Tag::PC;
    }
    return std::memcmp(tag, kMacTag, 5) == 0 ? Tag::Mac : Tag::None;
}

}  // namespace

void WriteFileTag(TInOut& stream)
{
    stream.WriteBytes(kPCTag, 5);
    stream.SetByteOrder(0);
}

void ReadFileTag(TInOut& stream)
{
    Tag tag = ReadTag(stream);
    // The text flags are set before the error is raised, so an unrecognized stream ends with both
    // flags off.
    stream.SetMacText(tag == Tag::Mac ? 1 : 0);
    stream.SetPCText(tag == Tag::PC ? 1 : 0);
    if (tag == Tag::None) {
        RaiseError(InvalidFileMessage);
    }
    stream.SetByteOrder(tag == Tag::Mac ? 1 : 0);
}

bool TryReadFileTag(TInOut& stream)
{
    Tag tag = ReadTag(stream);
    if (tag == Tag::None) {
        return false;
    }
    stream.SetByteOrder(tag == Tag::Mac ? 1 : 0);
    return true;
}
