/*
 * Tests that DColor packs red, green and blue into the low three bytes of a word, with red lowest.
 * Each setter keeps only the low byte of its argument. The tests also cover equality, copying and
 * Cast, including against a plain TBase. Finally they check every entry of the 18-entry standard
 * table against fixed values.
 */
#include "DColor.h"

#include <gtest/gtest.h>

namespace {

TEST(Color, ComponentsLiveInTheirBytes)
{
    IColor* white = DColor::Create(255, 255, 255);
    EXPECT_EQ(white->GetColor(), 0x00FFFFFFu);
    EXPECT_EQ(white->GetBlue(), 255);
    white->SetGreen(0);
    EXPECT_EQ(white->GetColor(), 0x00FF00FFu);
    white->SetRed(0x1AB);  // only the low byte: blue and green keep theirs
    EXPECT_EQ(white->GetColor(), 0x00FF00ABu);
    // The low byte of -1 is 0xFF, which blue already holds, so the word stays the same.
    white->SetBlue(-1);
    EXPECT_EQ(white->GetColor(), 0x00FF00ABu);
    IColor* mixed = DColor::Create(1, 2, 3);
    // Create(1, 2, 3) puts red in the lowest byte, giving 0x030201.
    EXPECT_EQ(mixed->GetColor(), 0x00030201u);
    mixed->Destroy();
    white->Destroy();
}

TEST(Color, EqualityCopyAndCast)
{
    IColor* a = DColor::Create(10, 20, 30);
    IColor* b = DColor::Create(10, 20, 30);
    EXPECT_EQ(a->IsEqual(*b), 1);
    // 30, 20 and 10 are 0x1E, 0x14 and 0x0A, so comparing the two colors changed neither one.
    EXPECT_EQ(a->GetColor(), 0x001E140Au);  // both unchanged
    b->SetRed(11);
    EXPECT_EQ(a->IsEqual(*b), 0);
    a->CopyFrom(*b);
    EXPECT_EQ(a->GetRed(), 11);
    EXPECT_EQ(DColor::Cast(a), a);
    TBase other;
    EXPECT_EQ(DColor::Cast(&other), nullptr);
    // Comparing against something that is not a DColor gives 0 rather than failing.
    EXPECT_EQ(a->IsEqual(other), 0);
    a->Destroy();
    b->Destroy();
}

TEST(Color, TheStandardTable)
{
    const auto& colors = StandardColors();
    const ColorRef expected[18] = {0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000080, 0x0000FF, 0x008000, 0x00C000,
        0x00FF00, 0x800000, 0xFF0000, 0x008080, 0x00FFFF, 0x800080, 0xFF00FF, 0x808000, 0xFFFF00, 0x000000};
    for (int i = 0; i < 18; ++i) {
        // Each entry is checked for null before its color is read.
        ASSERT_NE(colors[i], nullptr);
        EXPECT_EQ(colors[i]->GetColor(), expected[i]) << i;
    }
}

}  // namespace
