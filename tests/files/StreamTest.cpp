/*
 * Exercises TInOut through ByteStream, which writes into and reads from a byte vector. Each typed
 * case writes one value in both byte orders, compares the bytes with the table and reads the value
 * back. Further tests cover long swapped arrays, reads past the end, a write that runs short, Mac
 * text conversion, and string lengths that must be refused with InvalidFileMessage pending.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ByteStream.h"
#include "ErrorScheme.h"
#include "StreamTag.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One value type: the writer, the bytes expected for order 0 and for order 1, and a reader that
// checks the round trip.
struct TypedCase {
    const char* what;
    std::function<void(TInOut&)> write;
    Bytes little;
    Bytes big;
    // Reads the value back and answers whether it is the one written.
    std::function<bool(TInOut&)> readsBack;
};

const std::vector<TypedCase>& TypedCases()
{
    // As a function-local static, the table is built on the first call and shared by later calls.
    static const std::vector<TypedCase> cases = {
        {"long", [](TInOut& s) { s.WriteLong(0x01020304); }, {4, 3, 2, 1}, {1, 2, 3, 4},
            [](TInOut& s) {
                std::int32_t v = 0;
                s.ReadInt32(v);
                return v == 0x01020304;
            }},
        {"int", [](TInOut& s) { s.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFE},
            [](TInOut& s) {
                std::int32_t v = 0;
                s.ReadInts(&v, 1);
                return v == -2;
            }},
        {"shorts",
            [](TInOut& s) {
                const std::int16_t v[2] = {0x0102, 0x0304};
                s.WriteShorts(v, 2);
            },
            {2, 1, 4, 3}, {1, 2, 3, 4},
            [](TInOut& s) {
                std::int16_t v[2] = {};
                return s.ReadShorts(v, 2) == 2 && v[0] == 0x0102 && v[1] == 0x0304;
            }},
        {"double",
            [](TInOut& s) {
                const double v = 1.0;
                s.WriteDoubles(&v, 1);
            },
            {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
            [](TInOut& s) {
                double v = 0;
                return s.ReadDoubles(&v, 1) == 1 && v == 1.0;
            }},
        {"float", [](TInOut& s) { s.WriteFloat(-2.5f); }, {0, 0, 0x20, 0xC0}, {0xC0, 0x20, 0, 0},
            [](TInOut& s) {
                float v = 0;
                s.ReadFloat(v);
                return v == -2.5f;
            }},
        {"int8", [](TInOut& s) { s.WriteInt8(0x1A7); }, {0xA7}, {0xA7},
            [](TInOut& s) {
                // WriteInt8 was given a value wider than a byte and only its low byte is stored,
                // so exactly one byte is expected back.
                unsigned char v = 0;
                return s.ReadBytes(&v, 1) == 1 && v == 0xA7;
            }},
        {"string", [](TInOut& s) { s.WriteString("abc"); }, {3, 0, 0, 0, 'a', 'b', 'c'}, {0, 0, 0, 3, 'a', 'b', 'c'},
            [](TInOut& s) {
                TStr v;
                s.ReadString(v);
                return v == TStr("abc");
            }},
        {"empty string", [](TInOut& s) { s.WriteString(""); }, {0, 0, 0, 0}, {0, 0, 0, 0},
            [](TInOut& s) {
                // The target starts out non-empty, so the check shows that a zero length clears
                // it.
                TStr v("x");
                s.ReadString(v);
                return v.IsEmpty() == 1;
            }},
    };
    return cases;
}

TEST(TypedStream, WritesAndReadsEveryTypeInBothByteOrders)
{
    for (const TypedCase& c : TypedCases()) {
        for (int order : {0, 1}) {
            ByteStream out;
            out.SetByteOrder(order);
            c.write(out);
            EXPECT_EQ(out.Bytes(), order ? c.big : c.little) << c.what << " order " << order;
            ByteStream in(out.Bytes());
            in.SetByteOrder(order);
            EXPECT_TRUE(c.readsBack(in)) << c.what << " order " << order;
            // Checked after the read-back, so a case that reads the right value but runs off the
            // end still fails.
            EXPECT_FALSE(in.Failed()) << c.what;
        }
    }
}

TEST(TypedStream, SwappingLeavesTheCallersArrayAndSurvivesLongArrays)
{
    // 3001 doubles from -7.0 in steps of 0.5; writing them big-endian must leave the caller's
    // array equal to its copy in original.
    std::vector<double> values(3001);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<double>(i) * 0.5 - 7.0;
    }
    const std::vector<double> original = values;
    ByteStream out;
    out.SetByteOrder(1);
    // WriteDoubles counts bytes (3001 × 8 = 24008), while ReadDoubles below counts values.
    EXPECT_EQ(out.WriteDoubles(values.data(), static_cast<int>(values.size())), 3001 * 8);
    EXPECT_EQ(values, original);

    ByteStream in(out.Bytes());
    in.SetByteOrder(1);
    std::vector<double> back(values.size());
    EXPECT_EQ(in.ReadDoubles(back.data(), static_cast<int>(back.size())), 3001);
    EXPECT_EQ(back, original);
}

TEST(TypedStream, ReadingPastTheEndCountsWholeValuesAndStaysFailed)
{
    ByteStream in({1, 2, 3, 4, 5});
    std::int16_t shorts[3] = {};
    // Five bytes hold two whole shorts and one spare byte, so the third short is not counted and
    // the stream is marked failed.
    EXPECT_EQ(in.ReadShorts(shorts, 3), 2);
    EXPECT_TRUE(in.Failed());

    std::int32_t value = 77;
    // With the stream already failed, the read leaves value at 77; only ClearFailed clears the
    // flag.
    in.ReadInt32(value);
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(in.Failed());
    in.ClearFailed();
    EXPECT_FALSE(in.Failed());
}

TEST(TypedStream, AShortWriteIsAFailure)
{
    ByteStream out({}, 6);
    out.WriteLong(1);
    EXPECT_FALSE(out.Failed());
    out.WriteLong(2);
    EXPECT_TRUE(out.Failed());
}

TEST(TypedStream, MacTextIsConvertedOnReading)
{
    // A length of five in the default order, then five text bytes. With Mac text on, the line feed
    // becomes CR LF and the two high bytes are replaced, so seven bytes are read.
    ByteStream in({5, 0, 0, 0, 0x41, 0x0A, 0x42, 0x8A, 0xA7});
    in.SetMacText(1);
    TStr text;
    in.ReadString(text);
    EXPECT_EQ(std::string(text.Text()), std::string("A\r\nB\xE4\xDF"));
}

TEST(TypedStream, BadStringLengthsAreRefused)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"above the maximum", {0x10, 0x27, 0, 0, 'a'}},
        {"longer than the data", {5, 0, 0, 0, 'a', 'b'}},
        {"huge", {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    // Every bad length must throw before the target is touched, so text still holds "kept" and the
    // stream stays failed.
    for (const Case& c : cases) {
        ByteStream in(c.bytes);
        TStr text("kept");
        EXPECT_THROW(in.ReadString(text), int) << c.what;
        EXPECT_EQ(PendingMessage->Text(), InvalidFileMessage.Text()) << c.what;
        EXPECT_TRUE(in.Failed()) << c.what;
        EXPECT_EQ(text, TStr("kept")) << c.what;
    }
}

TEST(TypedStream, TheLongestStringIsRead)
{
    ByteStream out;
    // A string exactly kMaxStringLength long is accepted, so only lengths above the maximum are
    // refused.
    std::string longest(TInOut::kMaxStringLength, 'x');
    out.WriteString(longest.c_str());
    ByteStream in(out.Bytes());
    TStr text;
    in.ReadString(text);
    EXPECT_EQ(text.Length(), TInOut::kMaxStringLength);
    EXPECT_FALSE(in.Failed());
}

}  // namespace
