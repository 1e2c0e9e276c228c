/*
 * Tests the rectangle and point types, the byte filler and the counter helpers. Each TEST stands
 * alone and shares no state with the others. The cases pin down edge rules: right and bottom edges
 * lie outside a rectangle, inverted or zero-sized rectangles are empty, widths saturate instead of
 * overflowing, and counter differences carry across the low 32-bit word.
 */
#include "Counter.h"
#include "FillBytes.h"
#include "TRect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <thread>

namespace {

TEST(TRect, SizesAndContains)
{
    // The right edge lies left of the left edge, yet the width reads 0 rather than a negative
    // number, and the rectangle counts as empty.
    const TRect inverted(10, 10, 5, 20);
    EXPECT_EQ(inverted.Width(), 0);
    EXPECT_EQ(inverted.IsEmpty(), 1);
    const TRect square(10, 10, 20, 20);
    EXPECT_EQ(square.Width(), 10);
    EXPECT_EQ(square.Height(), 10);
    // The left and top edges are inside and the right and bottom edges are outside, so (20,10) and
    // (19,20) both fall out of the 10..20 square.
    EXPECT_EQ(square.Contains({10, 10}), 1);
    EXPECT_EQ(square.Contains({20, 10}), 0);
    EXPECT_EQ(square.Contains({19, 20}), 0);
    // UndefinedRect has every coordinate at INT32_MIN, so it is also empty.
    EXPECT_EQ(UndefinedRect.Left(), INT32_MIN);
    EXPECT_EQ(UndefinedRect.BottomRight(), TPoint(INT32_MIN, INT32_MIN));
    EXPECT_EQ(UndefinedRect.IsEmpty(), 1);
    EXPECT_EQ(EmptyRect, TRect(0, 0, 0, 0));
    // The true width, INT32_MAX minus INT32_MIN, is 4294967295 and does not fit an int32, so the
    // expected result is INT32_MAX.
    EXPECT_EQ(TRect(INT32_MIN, 0, INT32_MAX, 1).Width(), INT32_MAX);
}

TEST(TRect, IntersectsAndUnite)
{
    struct Case {
        TRect a, b;
        int intersects;
        TRect united;
    };
    // Rectangles that only share an edge do not intersect. An empty rectangle such as (0,0,0,0) or
    // the zero-width (3,3,3,8) adds nothing to a union, which then equals the other rectangle.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, 0, {0, 0, 20, 10}},
        {{0, 0, 10, 10}, {9, 9, 20, 20}, 1, {0, 0, 20, 20}},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, 0, {0, 0, 10, 20}},
        {{0, 0, 0, 0}, {5, 5, 10, 10}, 0, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {5, -5, 20, 5}, 1, {0, -5, 20, 10}},
        {{0, 0, 10, 10}, {3, 3, 3, 8}, 0, {0, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        // Intersects is checked in both directions; b's left edge is printed to tell a failing
        // case apart.
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects) << c.b.Left();
        EXPECT_EQ(c.b.Intersects(c.a), c.intersects) << c.b.Left();
        EXPECT_EQ(c.a.Union(c.b), c.united) << c.b.Left();
    }
}

TEST(TRect, Moving)
{
    TRect r(10, 20, 30, 60);
    // MoveTo keeps the 20 by 40 size. SetTopLeft below moves only the top-left corner and leaves
    // the bottom-right corner at (20,40).
    r.MoveTo({100, 50});
    EXPECT_EQ(r, TRect(100, 50, 120, 90));
    r.Offset({-100, -50});
    EXPECT_EQ(r, TRect(0, 0, 20, 40));
    r.SetTopLeft({5, 5});
    EXPECT_EQ(r.TopLeft(), TPoint(5, 5));
    EXPECT_EQ(r.BottomRight(), TPoint(20, 40));
    TPoint p(1, 2);
    p.Offset({3, 4});
    EXPECT_EQ(p, TPoint(4, 6));
}

TEST(FillBytes, WritesTheLowByteOnly)
{
    unsigned char bytes[9] = {};
    // Only the low byte 0xAB of 0x1AB is written. The zero bytes at both ends show that no write
    // falls outside the seven.
    FillBytes(bytes + 1, 0x1AB, 7);
    const unsigned char expected[9] = {0, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0};
    EXPECT_EQ(0, memcmp(bytes, expected, sizeof bytes));
}

TEST(Counter, DifferencesAndRate)
{
    // The low words wrap between the two readings: 0x100 minus 0xFFFFFF00 gives 0x200 once the
    // high word's step of one is carried in, which is 512.
    const TCounter first {(std::int64_t(5) << 32) | 0xFFFFFF00}, second {(std::int64_t(6) << 32) | 0x00000100};
    EXPECT_EQ(CounterDifference(&first, &second), 512);

    // At 10000000 ticks per second, a 20 ms sleep must give at least 200000 ticks, which is the
    // frequency divided by 50.
    EXPECT_EQ(CounterFrequency(), 10'000'000);
    TCounter* start = NewCounter();
    TCounter* end = NewCounter();
    ReadCounter(start);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ReadCounter(end);
    const std::int32_t elapsed = CounterDifference(start, end);
    EXPECT_GE(elapsed, CounterFrequency() / 50);
    // The ten-second bound only catches a nonsense value, not a slow machine.
    EXPECT_LT(elapsed, CounterFrequency() * 10);
    // After CopyCounter the two counters hold the same reading.
    CopyCounter(end, start);
    EXPECT_EQ(CounterDifference(start, end), 0);
    DeleteCounter(start);
    DeleteCounter(end);
}

}  // namespace
