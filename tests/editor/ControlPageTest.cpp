// The control page reached from the strip: its controls at their places,
// the engine's displays, and the fields showing the current program.
#include "CFrame.h"
#include "CMovieBitmap.h"
#include "CTextEdit.h"
#include "OxVView.h"
#include "PageClicks.h"
#include "Q9NumberEdit.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Looks the tag up on whichever page the editor shows now, so after a page flip it answers for the
// new page; the tests expect null for a tag that page has no control of.
CControl* control(EditorRig& rig, int tag)
{
    return rig.editor->getPage()->getControl(tag);
}

// Treats the control's background as a vertical strip of frames, each as tall as the control's own
// view, and compares frame image with the window pixels under the control.
bool showsFrame(EditorRig& rig, int tag, int image)
{
    CControl* c = control(rig, tag);
    CBitmap* strip = c->getBackground();
    return showsImage(rig.window(), c->getViewSize(), strip, image, c->getViewSize().height());
}

}  // namespace

TEST(ControlPage, TheToggleFlipsPagesAndThePageShowsTheParameters)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    // Set before the page opens, so the page has to show them when it is built rather than through
    // later updates.
    rig.host.setParameter(q9param::kDrive, 0.5f);
    rig.host.setParameter(q9param::kPercussionHarmonic, 0.3f);
    rig.host.setParameter(q9param::kDriveOn, 1.0f);
    openControlPage(rig);
    rig.idle();
    struct Placed {
        int tag;
        CRect rect;
    };
    // Rectangles are left, top, right, bottom in window pixels; tag 57 is a rotor display, 59 the
    // drive display, and 60 and 62 the program number and name fields checked in the tests below.
    const Placed places[] = {{q9param::kPedalDrawbars + q9param::kSixteenFoot, {57, 253, 83, 388}},
        {q9param::kUpperDrawbars + q9param::kOneFoot, {695, 253, 721, 388}},
        {q9param::kRotorSpeed, {179, 396, 307, 472}}, {q9param::kExpression, {559, 394, 594, 474}},
        {q9param::kLowerVibrato, {56, 388, 110, 478}}, {q9param::kPercussionHarmonic, {174, 82, 209, 123}},
        {q9param::kDrive, {274, 89, 309, 122}}, {q9param::kDistance, {676, 145, 711, 178}}, {57, {375, 90, 397, 112}},
        {59, {249, 90, 271, 112}}, {60, {289, 30, 322, 42}}, {62, {421, 30, 567, 42}}};
    for (const Placed& p : places) {
        SCOPED_TRACE(p.tag);
        ASSERT_NE(control(rig, p.tag), nullptr);
        const CRect& r = control(rig, p.tag)->getViewSize();
        EXPECT_EQ(r.left, p.rect.left);
        EXPECT_EQ(r.top, p.rect.top);
        EXPECT_EQ(r.right, p.rect.right);
        EXPECT_EQ(r.bottom, p.rect.bottom);
    }
    // The bank and vibrato-mode knobs belong to the keyboard page, so none of these tags may have
    // a control here.
    for (int tag : {54, Q9::kBankParameter, Q9::kVibratoModeParameter, 63})
        EXPECT_EQ(control(rig, tag), nullptr) << tag;
    // The drive display's frame is floor(value × 63): 0.5 gives floor(31.5) = 31; the percussion
    // harmonic uses floor(value × 8), so 0.3 gives floor(2.4) = 2.
    EXPECT_TRUE(showsFrame(rig, q9param::kDrive, static_cast<int>(std::floor(0.5f * 63))));
    EXPECT_TRUE(showsFrame(rig, q9param::kPercussionHarmonic, static_cast<int>(std::floor(0.3f * 8))));
    // A switch that is on shows image 2 of its strip, after off at 0 and pressed at 1.
    EXPECT_TRUE(showsFrame(rig, q9param::kDriveOn, 2));
    // The instrument must hold the same page that the editor shows.
    EXPECT_EQ(rig.q9->editorPage(), rig.editor->getPage());

    // Only a left click flips the page.
    click(rig, 560, 10, kRButton);
    // The right click leaves the control page shown.
    EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kControlPage);
    click(rig, 560, 10);
    // The left click at (560, 10) shows the keyboard page, which has no control of tag 38.
    EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kKeyboardPage);
    EXPECT_EQ(rig.editor->getPage()->getControl(38), nullptr);
}

TEST(ControlPage, DisplaysShowTheEngineValuesByTheirRules)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    openControlPage(rig);
    OxVView* page = rig.editor->getPage();
    struct Case {
        int tag;
        float value;
        int image;
    };
    // The tag-59 cases fit rounding value × 10 to the nearest image and holding it in 0 to 10:
    // 0.55 gives 6, 0.04 gives 0, 1.08 gives 10.8 held at 10, and −0.3 is held at 0; tag 58 at
    // 0.26 rounds 2.6 up to 3.
    const Case cases[] = {
        {59, 0.55f, 6}, {59, 0.04f, 0}, {59, 1.08f, 10}, {59, -0.3f, 0}, {57, 0.7f, 7}, {58, 0.26f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        page->update(c.tag, c.value);
        // The frame's idle draws the change; shownImage alone would pass without it, but the pixel
        // check would not.
        rig.editor->getFrame()->idle();
        EXPECT_EQ(static_cast<CMovieBitmap*>(control(rig, c.tag))->shownImage(), c.image);
        EXPECT_TRUE(showsFrame(rig, c.tag, c.image));
    }
    // The rotary speaker switched off stops both rotor displays.
    page->update(30, 0.0f);
    rig.editor->getFrame()->idle();
    EXPECT_TRUE(showsFrame(rig, 57, 0));
    EXPECT_TRUE(showsFrame(rig, 58, 0));
    // The rotor-on switch falls to its off image as well.
    EXPECT_TRUE(showsFrame(rig, q9param::kRotorOn, 0));
    // Tags the page has no control for change nothing.
    const float knob = control(rig, q9param::kBalance)->getValue();
    page->update(55, 0.3f);
    page->update(54, 1.0f);
    page->update(63, 1.0f);
    EXPECT_FLOAT_EQ(control(rig, q9param::kBalance)->getValue(), knob);
}

TEST(ControlPage, ThePlayedDriveMovesItsDisplay)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.setParameter(q9param::kDriveOn, 1.0f);
    rig.host.setParameter(q9param::kDrive, 1.0f);
    openControlPage(rig);
    for (int note : {48, 52, 55, 60})
        rig.host.noteOn(0, note, 100);
    // Forty blocks of 512 samples, 20480 in all, let the chord drive the engine before the idle
    // reads its display.
    for (int i = 0; i < 40; ++i)
        rig.host.render(512);
    rig.idle();
    // Only movement off image 0 is required, not an exact image.
    EXPECT_GT(static_cast<CMovieBitmap*>(control(rig, 59))->shownImage(), 0);
}

TEST(ControlPage, FieldsShowTheCurrentProgram)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    // Program index 39 shows as " 40", one-based and padded to three characters, and as "4 D#": 39
    // is bank 3, key 3, shown as a one-based bank followed by the key's note name.
    rig.host.dispatch(effSetProgram, 0, 39);
    openControlPage(rig);
    // One more character for the terminating null.
    char name[Q9Program::kNameLength + 1];
    rig.q9->getProgramName(name);
    EXPECT_STREQ(static_cast<CTextEdit*>(control(rig, 60))->getText(), " 40");
    EXPECT_STREQ(static_cast<CTextEdit*>(control(rig, 61))->getText(), "4 D#");
    EXPECT_STREQ(static_cast<CTextEdit*>(control(rig, 62))->getText(), name);
    // The fields' colour, not the background's, fills them.
    EXPECT_EQ(rig.window().pixel(290, 31), 0x252320u);
    // Highlighted (store mode), the number fields turn red.
    for (int tag : {60, 61})
        static_cast<Q9NumberEdit*>(control(rig, tag))->setHighlight(true);
    rig.idle();
    // (290, 31) lies in field 60's rect {289, 30, 322, 42}; (339, 31) is taken as a point inside
    // field 61.
    EXPECT_EQ(rig.window().pixel(290, 31), 0xFF0000u);
    EXPECT_EQ(rig.window().pixel(339, 31), 0xFF0000u);

    // A program change from MIDI reaches them at the next idle.
    rig.host.programChange(0, 119);
    // The program change travels with the block, so the fields change only after the render and
    // the next idle.
    rig.host.render(64);
    rig.idle();
    EXPECT_STREQ(static_cast<CTextEdit*>(control(rig, 60))->getText(), "120");
    // Program 119 is bank 9, key 11, shown as "10" and "B", with the note name padded to two
    // characters.
    EXPECT_STREQ(static_cast<CTextEdit*>(control(rig, 61))->getText(), "10B ");
}
