// The embedded artwork has every bitmap the editor asks for, at its size and
// image count, and the keys fit the key position tables.
#include "Artwork.h"
#include "EditorBitmaps.h"
#include "EditorRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Key positions of semitones C to B and the next octave's C.
constexpr std::array<int, 13> kManualPositions {176, 185, 191, 204, 206, 222, 232, 238, 249, 254, 266, 269, 285};
constexpr std::array<int, 13> kPedalPositions {182, 195, 210, 223, 238, 266, 279, 295, 308, 323, 335, 351, 380};
constexpr std::array<int, 7> kWhiteSemitones {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 5> kMenuButtons {EditorArt::kFileMenu.id, EditorArt::kStoreMenu.id,
    EditorArt::kKeyboardMenu.id, EditorArt::kTonesMenu.id, EditorArt::kViewMenu.id};

CBitmap* load(int id)
{
    CBitmap::setResourceProvider(q9Artwork);
    return CBitmap::create(id);
}

// The rows and columns of a bitmap's pixels within 40 of colour in each
// channel (0xRRGGBB), inside area.
struct Ink {
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
    bool found() const { return top >= 0; }
};

Ink inkOf(CBitmap* bitmap, const CRect& area, std::uint32_t colour)
{
    cairo_surface_t* surface = bitmap->opaqueSurface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = area.left; x < area.right; ++x) {
            bool near = true;
            for (int shift : {16, 8, 0})
                near = near && std::abs(int((row[x] >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) < 40;
            if (!near)
                continue;
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

constexpr std::uint32_t kLabelInk = 0xEDE6CC;
constexpr std::uint32_t kGroupInk = 0xD9B366;

}  // namespace

TEST(Artwork, EveryBitmapHasItsSizeAndImageCount)
{
    std::vector<BitmapResource> pieces(EditorBitmap::kTable.begin(), EditorBitmap::kTable.end());
    pieces.insert(pieces.end(), {EditorArt::kKeyboardBackground, EditorArt::kControlBackground, EditorArt::kAbout});
    for (const BitmapResource& piece : pieces) {
        CBitmap* bitmap = load(piece.id);
        ASSERT_NE(bitmap, nullptr) << piece.id;
        EXPECT_EQ(bitmap->getWidth(), piece.width) << piece.id;
        EXPECT_EQ(bitmap->getHeight(), piece.height) << piece.id;
        EXPECT_EQ(bitmap->getHeight() % piece.images, 0) << piece.id;
        bitmap->forget();
    }
    EXPECT_EQ(load(9999), nullptr);
}

TEST(Artwork, WhiteKeysFillTheirPlacesAndPedalsNeverOverlap)
{
    // White keys of the four key groups in the order C D E F G A B.
    for (const EditorArt::KeyGroup& group :
        {EditorArt::kUpperPresetKeys, EditorArt::kUpperKeys, EditorArt::kLowerPresetKeys, EditorArt::kLowerKeys}) {
        for (int i = 0; i < 7; ++i) {
            const int s = kWhiteSemitones[i];
            const int next = i == 6 ? 12 : kWhiteSemitones[i + 1];
            const int id = group.whites[i].id;
            CBitmap* key = load(id);
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->getWidth(), kManualPositions[next] - kManualPositions[s]) << id;
            key->forget();
        }
    }
    for (int octave = 0; octave < 2; ++octave) {
        for (int s = 0; s < 12; ++s) {
            CBitmap* pedal = load(EditorArt::kPedals[s].id);
            ASSERT_NE(pedal, nullptr);
            EXPECT_EQ(pedal->getHeight(), 186);
            EXPECT_GE(pedal->getWidth(), 12);
            EXPECT_LE(pedal->getWidth(), 16);
            EXPECT_LE(kPedalPositions[s] + pedal->getWidth(), kPedalPositions[s + 1]) << "pedal " << s;
            pedal->forget();
        }
    }
    CBitmap* top = load(EditorArt::kPedals[12].id);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getHeight(), 186);
    EXPECT_LE(198 + kPedalPositions[12] + top->getWidth(), 591);
    top->forget();
}

TEST(Artwork, PagesAndAboutPictureAreWrittenForLooking)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    EXPECT_TRUE(rig.window().writePng(screenPath("keyboard-page.png")));
    for (int id : {EditorArt::kControlBackground.id, EditorArt::kAbout.id}) {
        CBitmap* picture = CBitmap::create(id);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(cairo_surface_write_to_png(picture->opaqueSurface(),
                      screenPath(id == EditorArt::kAbout.id ? "about.png" : "control-page.png").c_str()),
            CAIRO_STATUS_SUCCESS);
        picture->forget();
    }
}

// Each menu button's label stands clear of its arrow, normal and open: in
// the button's middle band the ink of the rightmost mark (the arrow) and the
// ink before it (the label) have empty columns between them.
TEST(Artwork, MenuLabelsKeepClearOfTheirArrows)
{
    for (int id : kMenuButtons) {
        CBitmap* button = load(id);
        ASSERT_NE(button, nullptr) << id;
        cairo_surface_t* surface = button->opaqueSurface();
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int imageHeight = button->getHeight() / 2;
        for (int image = 0; image < 2; ++image) {
            std::vector<bool> inked(button->getWidth(), false);
            for (int y = image * imageHeight + 4; y < (image + 1) * imageHeight - 4; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                for (int x = 2; x < button->getWidth() - 2; ++x) {
                    const std::uint32_t p = row[x];
                    const int brightest = std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
                    const int darkest = std::min({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
                    // The label and the arrow are light and nearly grey.
                    if (darkest > 150 && brightest - darkest < 60)
                        inked[x] = true;
                }
            }
            int x = button->getWidth() - 1;
            while (x > 0 && !inked[x])
                --x;
            while (x > 0 && inked[x])
                --x;
            const int arrowLeft = x + 1;
            while (x > 0 && !inked[x])
                --x;
            SCOPED_TRACE(testing::Message() << id << " image " << image);
            EXPECT_GT(x, 0) << "no label";
            EXPECT_GE(arrowLeft - 1 - x, 3) << "label ends at " << x << ", arrow starts at " << arrowLeft;
        }
        button->forget();
    }
}

// The four menus of the strip (and store mode's) label in one size: the
// first letter of each stands on the same rows.
TEST(Artwork, MenuLabelsShareOneSize)
{
    std::vector<std::pair<int, int>> rows;
    for (int id : kMenuButtons) {
        CBitmap* button = load(id);
        ASSERT_NE(button, nullptr) << id;
        // The first letter: the columns of ink from the label's left to the
        // first column without.
        const Ink label = inkOf(button, {2, 2, 40, 18}, kLabelInk);
        ASSERT_TRUE(label.found()) << id;
        int end = label.left;
        while (end < 40 && inkOf(button, {end, 2, end + 1, 18}, kLabelInk).found())
            ++end;
        const Ink first = inkOf(button, {label.left, 2, end, 18}, kLabelInk);
        rows.emplace_back(first.top, first.bottom);
        button->forget();
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, rows[0].first) << i;
        EXPECT_EQ(rows[i].second, rows[0].second) << i;
    }
}

// The bank knob counts banks as its field does, from 1: its last position
// reads 10, wider than the 9 before it.
TEST(Artwork, TheBankKnobCountsFromOne)
{
    for (int id : {EditorArt::kBankKnob.id, EditorArt::kStoreBankKnob.id}) {
        CBitmap* knob = load(id);
        ASSERT_NE(knob, nullptr) << id;
        constexpr int kImageHeight = 40;
        const auto digitsWidth = [&](int image) {
            const Ink digits = inkOf(knob, {0, image * kImageHeight, 39, (image + 1) * kImageHeight}, 0xFFDC5A);
            return digits.found() ? digits.right - digits.left + 1 : 0;
        };
        EXPECT_GT(digitsWidth(9), digitsWidth(8) * 3 / 2) << id;
        knob->forget();
    }
}

// On the control page the BANK label stands centred under its field, and
// the VIBRATO title keeps clear of the knob labels above it, nearer the
// knobs it names.
TEST(Artwork, ControlPageLabelsSitByWhatTheyName)
{
    CBitmap* page = load(EditorArt::kControlBackground.id);
    ASSERT_NE(page, nullptr);
    const Ink bank = inkOf(page, {300, 44, 400, 56}, kGroupInk);
    ASSERT_TRUE(bank.found());
    constexpr CRect kBankField {338, 30, 371, 42};
    EXPECT_NEAR((bank.left + bank.right + 1) / 2.0, (kBankField.left + kBankField.right) / 2.0, 2.0);
    const Ink labels = inkOf(page, {100, 115, 180, 150}, kLabelInk);
    const Ink title = inkOf(page, {100, 115, 180, 155}, kGroupInk);
    ASSERT_TRUE(labels.found() && title.found());
    EXPECT_GE(title.top - labels.bottom, 8) << "VIBRATO starts " << title.top - labels.bottom << " rows below them";
    page->forget();
}
