/*
 * Checks reading and writing the tag at the start of a file stream. ReadFileTag takes the byte
 * order and text mode from a valid tag; for any other input it throws an int, leaves
 * InvalidFileMessage pending and changes neither. TryReadFileTag only reports whether the tag is
 * valid and sets the byte order. WriteFileTag writes the PC tag whatever order the stream had.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ByteStream.h"
#include "ErrorScheme.h"
#include "StreamTag.h"

namespace {

struct TagCase {
    const char* what;
    std::vector<unsigned char> bytes;
    bool valid;
    int order;
    int macText;
    int pcText;
};

// Each case pairs its bytes with the expected validity, byte order and text flags; the invalid
// ones expect order 1 and no text mode.
const TagCase kTagCases[] = {
    {"PC", {0x3A, 1, 1, 0, 0}, true, 0, 0, 1},
    {"Macintosh", {0x3A, 2, 2, 0, 0}, true, 1, 1, 0},
    {"mixed forms", {0x3A, 1, 2, 0, 0}, false, 0, 0, 0},
    {"reserved byte set", {0x3A, 2, 2, 0, 1}, false, 0, 0, 0},
    {"wrong mark", {0x3B, 1, 1, 0, 0}, false, 0, 0, 0},
    {"too short", {0x3A, 1, 1, 0}, false, 0, 0, 0},
    {"empty", {}, false, 0, 0, 0},
};

TEST(StreamTag, TheHostReaderTakesByteOrderAndTextModeOrRaises)
{
    for (const TagCase& c : kTagCases) {
        ByteStream in(c.bytes);
        // A refused tag leaves the byte order as it was.
        in.SetByteOrder(c.valid ? 1 - c.order : 1);
        if (c.valid) {
            EXPECT_NO_THROW(ReadFileTag(in)) << c.what;
        } else {
            EXPECT_THROW(ReadFileTag(in), int) << c.what;
            EXPECT_EQ(PendingMessage->Text(), InvalidFileMessage.Text()) << c.what;
        }
        EXPECT_EQ(in.ByteOrder(), c.valid ? c.order : 1) << c.what;
        EXPECT_EQ(in.IsMacText(), c.macText) << c.what;
        EXPECT_EQ(in.IsPCText(), c.pcText) << c.what;
    }
}

TEST(StreamTag, ThePluginReaderTakesOnlyTheByteOrder)
{
    for (const TagCase& c : kTagCases) {
        ByteStream in(c.bytes);
        in.SetByteOrder(c.valid ? 1 - c.order : 1);
        EXPECT_EQ(TryReadFileTag(in), c.valid) << c.what;
        EXPECT_EQ(in.ByteOrder(), c.valid ? c.order : 1) << c.what;
        EXPECT_EQ(in.IsMacText(), 0) << c.what;
        EXPECT_EQ(in.IsPCText(), 0) << c.what;
    }
}

TEST(StreamTag, WritersAlwaysWriteThePCTagAndFollowItInLittleEndian)
{
    ByteStream out;
    // Big-endian is set first; the long written after the tag comes out little-endian, so writing
    // the tag reset the order.
    out.SetByteOrder(1);
    WriteFileTag(out);
    out.WriteLong(1);
    EXPECT_EQ(out.Bytes(), (std::vector<unsigned char> {0x3A, 1, 1, 0, 0, 1, 0, 0, 0}));
}

}  // namespace
