// The keyboards of the keyboard page: played with the mouse as a musician
// does, lit by the instrument's notes and program choice, and drawn.
#include "CFrame.h"
#include "EditorRig.h"
#include "OxVView.h"
#include "Q9AudioData.h"
#include "Q9Inspection.h"
#include "Q9Key.h"
#include "Q9Manual.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Compared with the defaulted ==, so whole sequences of sent notes match in one check.
struct Note {
    int status, note, velocity;
    bool operator==(const Note&) const = default;
};

// Keeps every status-0x90 message on any channel; a release arrives as 0x90 with velocity 0, so
// both press and release appear here, in order.
std::vector<Note> notesSent(const VstTestHost& host)
{
    std::vector<Note> notes;
    for (const VstMidiEvent& e : host.eventsFromPlugin()) {
        const auto* d = reinterpret_cast<const unsigned char*>(e.midiData);
        if ((d[0] & 0xF0) == 0x90)
            notes.push_back({d[0], d[1], d[2]});
    }
    return notes;
}

// Counts status-0xC0 messages on any channel, whatever the program number.
int programChangesSent(const VstTestHost& host)
{
    int count = 0;
    for (const VstMidiEvent& e : host.eventsFromPlugin())
        count += (static_cast<unsigned char>(e.midiData[0]) & 0xF0) == 0xC0 ? 1 : 0;
    return count;
}

Q9Manual* keyboard(EditorRig& rig, int id)
{
    return static_cast<Q9Manual*>(rig.editor->getPage()->getManual(id));
}

// The key index is the note minus the keyboard's first note: with a first note of 36, note 60 is
// key 24.
Q9Key* keyOf(EditorRig& rig, int id, int note)
{
    Q9Manual* manual = keyboard(rig, id);
    return manual ? manual->getKey(note - manual->getFirstNote()) : nullptr;
}

// The lit keys of a keyboard, by key index.
std::vector<int> litKeys(EditorRig& rig, int id)
{
    // A key counts as lit when its value is anything but 0; indices come out in rising order.
    std::vector<int> lit;
    Q9Manual* manual = keyboard(rig, id);
    for (int i = 0; manual && i < manual->getKeyCount(); ++i) {
        if (manual->getKey(i)->getValue() != 0.0f)
            lit.push_back(i);
    }
    return lit;
}

// The key of note shows image (0 dark, 1 lit) of its bitmap wherever the
// bitmap is not see-through and no other key of its keyboard lies over it.
bool showsKey(EditorRig& rig, int id, int note, int image)
{
    // Each key bitmap stacks two images, and image selects the rows starting at image ×
    // imageHeight.
    const Q9Manual* manual = keyboard(rig, id);
    const Q9Key* key = manual->getKey(note - manual->getFirstNote());
    CBitmap* bitmap = key->getBackground();
    cairo_surface_t* source = bitmap->opaqueSurface();
    cairo_surface_flush(source);
    const unsigned char* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    const CRect& r = key->getViewSize();
    const int imageHeight = bitmap->getHeight() / 2;
    // Skips pixels that another key of the same keyboard covers, such as the part of a white key
    // under a black one, because the window shows the other key there.
    const auto covered = [&](CPoint p) {
        for (int i = 0; i < manual->getKeyCount(); ++i) {
            if (manual->getKey(i) != key && manual->getKey(i)->getViewSize().contains(p))
                return true;
        }
        return false;
    };
    for (int y = 0; y < r.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + (image * imageHeight + y) * stride);
        for (int x = 0; x < r.width(); ++x) {
            const std::uint32_t expected = row[x] & 0xFFFFFF;
            const CPoint at {r.left + x, r.top + y};
            // With transparency on, 0xFF00FF pixels of the bitmap are see-through and say nothing
            // about this key.
            if ((key->getTransparency() && expected == 0xFF00FF) || covered(at))
                continue;
            if (expected != rig.window().pixel(at.x, at.y))
                return false;
        }
    }
    return true;
}

// Every pixel of the editor's full size, row by row, for a before-and-after comparison.
std::vector<std::uint32_t> allPixels(const OffscreenBackend& window)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < Q9Editor::kHeight; ++y)
        for (int x = 0; x < Q9Editor::kWidth; ++x)
            pixels.push_back(window.pixel(x, y));
    return pixels;
}

struct KeyClick {
    const char* what;
    int x;
    int y;
    int status;
    int note;
};

// The status's low nibble is the keyboard, 0 upper, 1 lower and 2 pedal, and every click expects
// velocity 64 at the press.
const KeyClick kKeyClicks[] = {
    {"upper C of the third octave", 398, 220, 0x90, 60},
    {"pedal C", 188, 400, 0x92, 36},
    {"a point in C# and in white C: the black key wins", 406, 180, 0x90, 61},
    {"lower C of the third octave", 398, 320, 0x91, 60},
    {"the upper manual's top key", 725, 220, 0x90, 96},
    {"the top pedal", 585, 400, 0x92, 60},
};

}  // namespace

TEST(Keys, AClickPlaysTheNoteWhileTheLeftButtonHoldsIt)
{
    for (const KeyClick& c : kKeyClicks) {
        SCOPED_TRACE(c.what);
        EditorRig rig;
        ASSERT_NE(rig.q9, nullptr);
        ASSERT_EQ(rig.open(), 1);
        rig.idle();
        // The channel of the expected status doubles as the keyboard id for the engine lookup.
        const int manual = c.status & 0x0F;
        std::vector<int> heldVelocities;
        // Acts only while a button is down, rendering one block per poll so that the engine takes
        // up the queued key, and records the velocity it then holds.
        rig.window().onPoll = [&](OffscreenBackend& window) {
            if (!window.buttons())
                return;
            // The audio thread's next block plays what the key queued.
            rig.host.render(64);
            heldVelocities.push_back(Q9Inspection::engine(*rig.q9).keyVelocity(manual, c.note));
        };
        // Five polls with the left button held, then one with it up.
        for (int i = 0; i < 5; ++i)
            rig.window().script({c.x, c.y, kLButton});
        rig.window().script({c.x, c.y, 0});
        rig.idle();
        rig.window().onPoll = nullptr;
        // The release's note-off reaches the MIDI out only after a further block.
        rig.host.render(64);
        const std::vector<Note> expected = {{c.status, c.note, 64}, {c.status, c.note, 0}};
        EXPECT_EQ(notesSent(rig.host), expected);
        ASSERT_FALSE(heldVelocities.empty());
        // Velocity was 64 at the last poll with the button down, and it is 0 once the release has
        // played.
        EXPECT_EQ(heldVelocities.back(), 64);
        EXPECT_EQ(Q9Inspection::engine(*rig.q9).keyVelocity(manual, c.note), 0);
        // Dark again once the release was shown.
        rig.idle();
        EXPECT_TRUE(litKeys(rig, manual).empty());
    }
}

TEST(Keys, ARightClickStartsTheNoteButDoesNotHoldIt)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    // The button stays down over a second poll, yet after the release the engine holds no note,
    // and the sent sequence matches a left click's.
    rig.window().script({{398, 220, kRButton}, {398, 220, kRButton}, {398, 220, 0}});
    rig.idle();
    rig.host.render(64);
    const std::vector<Note> expected = {{0x90, 60, 64}, {0x90, 60, 0}};
    EXPECT_EQ(notesSent(rig.host), expected);
    EXPECT_EQ(Q9Inspection::engine(*rig.q9).keyVelocity(0, 60), 0);
}

TEST(Keys, WhileSuspendedTheKeyPlaysTheEngineAtOnce)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    // effMainsChanged with 0 suspends processing, and no block is rendered while the key is held,
    // so the velocity of 64 seen then comes from the key reaching the engine directly.
    rig.host.dispatch(effMainsChanged, 0, 0);
    rig.idle();
    int held = -1;
    rig.window().onPoll = [&](OffscreenBackend& window) {
        if (window.buttons())
            held = Q9Inspection::engine(*rig.q9).keyVelocity(0, 60);
    };
    rig.window().script({{398, 220, kLButton}, {398, 220, kLButton}, {398, 220, 0}});
    rig.idle();
    rig.window().onPoll = nullptr;
    EXPECT_EQ(held, 64);
    EXPECT_EQ(Q9Inspection::engine(*rig.q9).keyVelocity(0, 60), 0);
}

TEST(Keys, UpperPresetKeySelectsThePresetOfTheBankAndLightsOnlyItself)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.dispatch(effSetProgram, 0, 26);  // bank 2, preset 2
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    // Program 26 is 12 × 2 + 2, so upper-row key 2 is lit.
    EXPECT_EQ(litKeys(rig, Q9Manual::kUpperRow), std::vector<int> {2});
    const int changesBefore = programChangesSent(rig.host);
    // x = 118 on the upper row is key 5, which selects 12 × 2 + 5 = 29 within the current bank.
    rig.window().script({{118, 220, kLButton}, {118, 220, 0}});
    rig.idle();
    rig.idle();
    rig.host.render(64);
    EXPECT_EQ(rig.q9->getProgram(), 12 * 2 + 5);
    // Exactly one program change goes out, and its data byte is 29.
    EXPECT_EQ(programChangesSent(rig.host) - changesBefore, 1);
    EXPECT_EQ(static_cast<unsigned char>(rig.host.eventsFromPlugin().back().midiData[1]), 29);
    EXPECT_EQ(litKeys(rig, Q9Manual::kUpperRow), std::vector<int> {5});
    EXPECT_TRUE(showsKey(rig, Q9Manual::kUpperRow, 5, 1));
    // Key 2 must be redrawn dark, not only unset.
    EXPECT_TRUE(showsKey(rig, Q9Manual::kUpperRow, 2, 0));
    // The page follows the program's bank on its knob.
    EXPECT_FLOAT_EQ(rig.editor->getPage()->getControl(55)->getValue(), 2.0f / 9.0f);
}

TEST(Keys, InStoreModeAPresetKeyStoresThereFirst)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.dispatch(effSetProgram, 0, 13);  // bank 1
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 0.75f);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    // Store mode is set after the page is built; the key then stores the edit buffer into the slot
    // it selects.
    rig.q9->setStoreMode(true);
    rig.window().script({{150, 220, kLButton}, {150, 220, 0}});  // key 9
    rig.idle();
    rig.idle();
    // Bank 1 and key 9 give 12 + 9 = 21.
    EXPECT_EQ(rig.q9->getProgram(), 21);
    // The drawbar value set before opening is now in record 21, so the store took the edit buffer.
    EXPECT_FLOAT_EQ(Q9Inspection::records(*rig.q9)[21].value(q9param::kUpperDrawbars + q9param::kEightFoot), 0.75f);
    // One store ends store mode.
    EXPECT_FALSE(rig.q9->storeMode());
    EXPECT_EQ(litKeys(rig, Q9Manual::kUpperRow), std::vector<int> {9});
}

TEST(Keys, LowerPresetKeyMarksTheKeyOnly)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.dispatch(effSetProgram, 0, 26);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    EXPECT_EQ(litKeys(rig, Q9Manual::kLowerRow), std::vector<int> {2});
    const int changesBefore = programChangesSent(rig.host);
    // The same x as the upper-row test, so lower-row key 5.
    rig.window().script({{118, 320, kLButton}, {118, 320, 0}});
    rig.idle();
    rig.idle();
    rig.host.render(64);
    // The lower row only records the key: the program stays 26, no program change goes out, and
    // the upper row keeps key 2 lit.
    EXPECT_EQ(rig.q9->markedPresetKey(), 5);
    EXPECT_EQ(rig.q9->getProgram(), 26);
    EXPECT_EQ(programChangesSent(rig.host), changesBefore);
    EXPECT_EQ(litKeys(rig, Q9Manual::kLowerRow), std::vector<int> {5});
    EXPECT_EQ(litKeys(rig, Q9Manual::kUpperRow), std::vector<int> {2});
}

TEST(Keys, TheInstrumentLightsKeysAsNotesAndProgramsArrive)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    // Before split and transposition: a split sends note 40 to the lower
    // manual, a transposition moves the pedal's key; the keyboards show the
    // notes as they came.
    Q9Inspection::engine(*rig.q9).lowerSplit = 48;
    rig.q9->setTransposition(IOrganEditing::kPedals, 12);
    rig.host.noteOn(0, 64, 100);
    rig.host.noteOn(0, 40, 100);
    rig.host.noteOn(1, 72, 30);
    rig.host.noteOn(2, 40, 100);
    rig.host.noteOn(2, 61, 100);  // above the pedal board: nothing
    rig.host.noteOn(3, 50, 100);  // channel 4: no keyboard
    rig.host.render(64);
    rig.idle();
    // Keyboard 0 shows both channel-0 notes, including 40, which the split plays on the lower
    // manual; keys count from note 36, so 40 is key 4 and 64 is key 28.
    EXPECT_EQ(litKeys(rig, 0), (std::vector<int> {40 - 36, 64 - 36}));
    EXPECT_EQ(litKeys(rig, 1), std::vector<int> {72 - 36});
    // The pedals light note 40 as key 4 despite the transposition of 12, and 61 lies past their 25
    // keys from 36.
    EXPECT_EQ(litKeys(rig, 2), std::vector<int> {40 - 36});
    EXPECT_TRUE(showsKey(rig, 0, 64, 1));

    // Notes after an all-notes-off in the same block stay lit.
    rig.host.controlChange(0, 123, 0);
    rig.host.noteOn(1, 50, 100, 10);
    rig.host.render(64);
    rig.idle();
    // Controller 123 on channel 0 darkens keyboards 0 and 2 as well, while channel 1's note 50,
    // sent after it, keeps key 14 lit.
    EXPECT_TRUE(litKeys(rig, 0).empty());
    EXPECT_EQ(litKeys(rig, 1), std::vector<int> {50 - 36});
    EXPECT_TRUE(litKeys(rig, 2).empty());
    // Key 64 is redrawn dark, not only unset.
    EXPECT_TRUE(showsKey(rig, 0, 64, 0));

    // Program change on the upper channel lights the upper row and turns
    // the bank knob; on the lower channel it marks the lower row.
    rig.host.programChange(0, 12 * 7 + 4);
    // Program 17 on the lower channel marks key 17 mod 12 = 5, while the upper channel's 12 × 7 +
    // 4 = 88 lights key 4 and sets bank 7.
    rig.host.programChange(1, 17);
    rig.host.render(64);
    rig.idle();
    EXPECT_EQ(litKeys(rig, Q9Manual::kUpperRow), std::vector<int> {4});
    EXPECT_EQ(litKeys(rig, Q9Manual::kLowerRow), std::vector<int> {5});
    // Bank 7 shows as 7/9 on the knob, whose strip holds ten frames, one for each bank from 0 to
    // 9, so image 7.
    EXPECT_FLOAT_EQ(rig.editor->getPage()->getControl(55)->getValue(), 7.0f / 9.0f);
    const CControl* bank = rig.editor->getPage()->getControl(55);
    EXPECT_TRUE(showsImage(
        rig.window(), bank->getViewSize(), bank->getBackground(), 7, bank->getBackground()->getHeight() / 10));
}

TEST(Keys, ABlackKeyStaysOverItsLitWhiteNeighbours)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    // The black key 61 is lit alone first.
    rig.host.noteOn(0, 61, 100);
    rig.host.render(64);
    rig.idle();
    EXPECT_TRUE(showsKey(rig, 0, 61, 1));
    // Lighting the white neighbours redraws them under the black key.
    rig.host.noteOn(0, 60, 100);
    rig.host.noteOn(0, 62, 100);
    rig.host.render(64);
    rig.idle();
    // After both white neighbours are redrawn lit, the black key must still show in full over
    // them.
    EXPECT_TRUE(showsKey(rig, 0, 61, 1));
    EXPECT_TRUE(showsKey(rig, 0, 60, 1));
    EXPECT_TRUE(showsKey(rig, 0, 62, 1));
    rig.host.noteOff(0, 61);
    rig.host.noteOff(0, 60);
    rig.host.render(64);
    rig.idle();
    EXPECT_TRUE(showsKey(rig, 0, 61, 0));
    EXPECT_TRUE(showsKey(rig, 0, 60, 0));
    // Key 62 stays lit while 60 and 61 go dark, each key drawn by its own state.
    EXPECT_TRUE(showsKey(rig, 0, 62, 1));
}

TEST(Keys, NotesOutsideAKeyboardChangeNoPixel)
{
    struct Outside {
        int id;
        int note;
    };
    // Each note lies just outside its keyboard: below 36 or above 96, or above 60 for the pedals.
    const Outside outside[] = {{0, 35}, {0, 97}, {1, 97}, {2, 61}, {2, 35}};
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    const std::vector<std::uint32_t> before = allPixels(rig.window());
    // setKeyByNote is called on the keyboard directly, without the engine, so the keyboard itself
    // must ignore notes outside its range.
    for (const Outside& o : outside)
        rig.editor->getPage()->getManual(o.id)->setKeyByNote(o.note, 100);
    rig.idle();
    EXPECT_EQ(allPixels(rig.window()), before);
}

TEST(Keys, RememberedSplitsAreMarkedWhenThePageIsBuilt)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    // A fresh page with no remembered splits shows no marker on the upper keyboard.
    for (int i = 0; i < keyboard(rig, 0)->getKeyCount(); ++i)
        EXPECT_FALSE(keyboard(rig, 0)->getKey(i)->markerShown());

    // Each split marks its own note with a right-pointing triangle and the note below with a
    // left-pointing one, the two splits in different colours: 60 marks 60 and 59, and 48 marks 48
    // and 47.
    rig.q9->setSplitMarks({60, 48});
    // Marks are read when the page is built, so the page is rebuilt to show them.
    ASSERT_TRUE(rig.editor->switchView(Q9Editor::kKeyboardPage));
    rig.idle();
    struct Marker {
        int note;
        int side;  // 1 points right, 0 left
        std::uint32_t colour;
    };
    const Marker markers[] = {{60, 1, 0x7F7F7F}, {59, 0, 0x7F7F7F}, {48, 1, 0xF9860F}, {47, 0, 0xF9860F}};
    for (const Marker& m : markers) {
        SCOPED_TRACE(m.note);
        const Q9Key* key = keyOf(rig, 0, m.note);
        ASSERT_TRUE(key->markerShown());
        const CRect& r = key->getViewSize();
        const int centre = r.left + r.width() / 2;
        // The triangle's wide side and its tip.
        const int wide = m.side == 1 ? centre - 2 : centre + 2;
        const int tip = m.side == 1 ? centre + 3 : centre - 3;
        EXPECT_EQ(rig.window().pixel(wide, r.bottom - 21), m.colour);
        EXPECT_EQ(rig.window().pixel(wide, r.bottom - 24), m.colour);
        EXPECT_NE(rig.window().pixel(tip, r.bottom - 24), m.colour);
    }
    int marked = 0;
    for (int i = 0; i < keyboard(rig, 0)->getKeyCount(); ++i)
        marked += keyboard(rig, 0)->getKey(i)->markerShown() ? 1 : 0;
    // Exactly the four keys of the two splits carry a marker, and no others.
    EXPECT_EQ(marked, 4);
    // At the first key only that key carries one.
    keyboard(rig, 0)->markKey(36, true, {1, 2, 3});
    EXPECT_TRUE(keyOf(rig, 0, 36)->markerShown());
}

TEST(Keys, ANewPageShowsTheEditBufferTheBankAndThePresets)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    // 3 × 12 + 8 = 44 is bank 3, preset 8.
    rig.host.dispatch(effSetProgram, 0, 3 * 12 + 8);
    const float values[] = {0.0f, 0.2f, 0.5f, 0.9f, 1.0f, 0.33f};
    // The six values repeat over all tags below kRotorSpeed.
    for (int tag = 0; tag < q9param::kRotorSpeed; ++tag)
        rig.host.setParameter(tag, values[tag % 6]);
    rig.q9->markPresetKey(4, 1);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    for (int tag = 0; tag < q9param::kRotorSpeed; ++tag) {
        SCOPED_TRACE(tag);
        const CControl* drawbar = rig.editor->getPage()->getControl(tag);
        CBitmap* strip = drawbar->getBackground();
        // A drawbar shows frame floor(value × 8) of nine: 0.33 gives floor(2.64) = 2, 0.9 gives 7,
        // and 1.0 gives 8.
        EXPECT_TRUE(showsImage(rig.window(), drawbar->getViewSize(), strip,
            static_cast<int>(std::floor(values[tag % 6] * 8)), strip->getHeight() / 9));
    }
    const CControl* bank = rig.editor->getPage()->getControl(55);
    EXPECT_FLOAT_EQ(bank->getValue(), 3.0f / 9.0f);
    // The knob's default is also set to the program's bank.
    EXPECT_FLOAT_EQ(bank->getDefaultValue(), 3.0f / 9.0f);
    EXPECT_TRUE(showsImage(
        rig.window(), bank->getViewSize(), bank->getBackground(), 3, bank->getBackground()->getHeight() / 10));
    EXPECT_EQ(litKeys(rig, Q9Manual::kUpperRow), std::vector<int> {8});
    EXPECT_EQ(litKeys(rig, Q9Manual::kLowerRow), std::vector<int> {4});
    EXPECT_TRUE(showsKey(rig, Q9Manual::kUpperRow, 8, 1));
    EXPECT_TRUE(showsKey(rig, Q9Manual::kLowerRow, 4, 1));
    // The pedals span 25 keys from note 36, up to 60.
    EXPECT_EQ(rig.editor->getPage()->getManual(2)->getFirstNote(), 36);
    EXPECT_EQ(keyboard(rig, 2)->getKeyCount(), 25);
    // The upper keyboard's top key, note 96, starts at x = 721.
    EXPECT_EQ(keyOf(rig, 0, 96)->getViewSize().left, 721);
}

// A host may run its idle, close the editor or change the page while the
// editor waits inside a held key's loop: the note still ends, both in the
// engine and on the MIDI out.
TEST(Keys, AKeyHeldWhileTheWindowOrThePageGoesStillReleasesItsNote)
{
    enum What { kCloseEditor, kChangePage };
    for (What what : {kCloseEditor, kChangePage}) {
        SCOPED_TRACE(what == kCloseEditor ? "editor closed" : "page changed");
        EditorRig rig;
        ASSERT_NE(rig.q9, nullptr);
        ASSERT_EQ(rig.open(), 1);
        rig.idle();
        // At the fifth poll inside the held key's loop, the host either closes the editor or
        // rebuilds the keyboard page, and every poll renders a block so the note reaches the
        // engine.
        rig.idleInsideLoops([&](int poll) {
            rig.host.render(64);
            if (poll == 5 && what == kCloseEditor)
                rig.host.dispatch(effEditClose);
            else if (poll == 5)
                rig.editor->switchView(Q9Editor::kKeyboardPage);
        });
        for (int i = 0; i < 20; ++i)
            rig.window().script({398, 220, kLButton});
        rig.window().script({398, 220, 0});
        rig.idle();
        // Only when the editor is still open, after a page change, is onPoll cleared and one more
        // idle run; after a close there is no window to reach.
        if (rig.editor->isOpen()) {
            rig.window().onPoll = nullptr;
            rig.idle();
        }
        // A last block sends the note-off to the MIDI out.
        rig.host.render(64);
        const std::vector<Note> expected = {{0x90, 60, 64}, {0x90, 60, 0}};
        // One note-on and one note-off, however the loop ended.
        EXPECT_EQ(notesSent(rig.host), expected);
        EXPECT_EQ(Q9Inspection::engine(*rig.q9).keyVelocity(0, 60), 0);
    }
}
