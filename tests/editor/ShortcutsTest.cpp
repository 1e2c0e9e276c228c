// The editor's computer-keyboard shortcuts, sent as a host sends them with
// effEditKeyDown (character, virtual key, modifier).
#include "EditorTags.h"
#include "OxVView.h"
#include "PageClicks.h"
#include "Q9AboutScreen.h"
#include "Q9AudioData.h"
#include "Q9ParameterTable.h"
#include "VstKeys.h"

#include <gtest/gtest.h>

namespace {

// Sends the character as index, the virtual key as value and the modifier as the float option.
VstIntPtr keyDown(EditorRig& rig, int character, int virt, int modifier)
{
    return rig.host.dispatch(effEditKeyDown, character, virt, nullptr, static_cast<float>(modifier));
}

VstIntPtr shift(EditorRig& rig, char letter)
{
    return keyDown(rig, letter, 0, MODIFIER_SHIFT);
}

// Starts the host before opening. Its ASSERTs end only this helper, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
void openEditor(EditorRig& rig)
{
    ASSERT_NE(rig.q9, nullptr);
    rig.host.start();
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
}

// Counts program changes on any channel, whatever their program.
int programChanges(const std::vector<VstMidiEvent>& events)
{
    int count = 0;
    for (const VstMidiEvent& e : events)
        count += (static_cast<unsigned char>(e.midiData[0]) & 0xF0) == 0xC0 ? 1 : 0;
    return count;
}

}  // namespace

TEST(Shortcuts, ArrowsStepThroughProgramsWithoutMidi)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openEditor(rig));
    struct Case {
        int from;
        int virt;
        int to;
    };
    // Up is one program down, Down one up, Right 12 up and Left 12 down, clamped to 0 through 119.
    // For example, 110 with Right gives 119, and 3 with Left gives 0.
    const Case cases[] = {{0, VKEY_UP, 0}, {5, VKEY_UP, 4}, {119, VKEY_DOWN, 119}, {5, VKEY_DOWN, 6},
        {110, VKEY_RIGHT, 119}, {5, VKEY_RIGHT, 17}, {20, VKEY_LEFT, 8}, {3, VKEY_LEFT, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.virt);
        rig.host.dispatch(effSetProgram, 0, c.from);
        // Drains the events left by the setProgram, so the later count covers only the key.
        rig.sentAfterBlock();
        EXPECT_EQ(keyDown(rig, 0, c.virt, 0), 1);
        EXPECT_EQ(rig.host.dispatch(effGetProgram), c.to);
        EXPECT_EQ(programChanges(rig.sentAfterBlock()), 0);
        // Key-up is never taken.
        EXPECT_EQ(rig.host.dispatch(effEditKeyUp, 0, c.virt), 0);
    }
}

TEST(Shortcuts, ShiftLettersToggleSwitchesWithoutAutomationOrMidi)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openEditor(rig));
    const std::pair<char, int> toggles[] = {
        {'a', 28}, {'s', 29}, {'d', 30}, {'f', 31}, {'q', 26}, {'w', 27}, {'x', 24}};
    for (const auto& [letter, index] : toggles) {
        SCOPED_TRACE(letter);
        rig.host.setParameter(index, 0.6f);
        rig.sentAfterBlock();
        const std::size_t automated = rig.host.callsOf(audioMasterAutomate).size();
        // From 0.6 the first press sets 1.0 and the second sets 0.0. No automation call is made,
        // and after an idle the control shows 0.
        EXPECT_EQ(shift(rig, letter), 1);
        EXPECT_EQ(rig.host.getParameter(index), 1.0f);
        EXPECT_EQ(shift(rig, letter), 1);
        EXPECT_EQ(rig.host.getParameter(index), 0.0f);
        EXPECT_EQ(rig.host.callsOf(audioMasterAutomate).size(), automated);
        rig.idle();
        EXPECT_EQ(rig.editor->getPage()->getControl(index)->getValue(), 0.0f);
    }
}

TEST(Shortcuts, SplitKeysAreAwaitedWithoutToggling)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openEditor(rig));
    using Split = IOrganEditing::Split;
    EXPECT_EQ(shift(rig, 'e'), 1);
    // A second shift-E leaves the lower split awaited. Shift-R adds the pedal split without ending
    // the lower one.
    EXPECT_EQ(shift(rig, 'e'), 1);
    EXPECT_TRUE(rig.q9->learningSplit(Split::kLower));
    EXPECT_EQ(shift(rig, 'r'), 1);
    EXPECT_TRUE(rig.q9->learningSplit(Split::kLower));
    EXPECT_TRUE(rig.q9->learningSplit(Split::kPedal));
}

TEST(Shortcuts, ShiftVFlipsThePageUnlessTheAboutScreenShowsOrStoreModeLasts)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openEditor(rig));
    EXPECT_EQ(shift(rig, 'v'), 1);
    EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kControlPage);
    EXPECT_EQ(shift(rig, 'v'), 1);
    EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kKeyboardPage);

    // In store mode shift-V is still taken, but the page does not flip.
    rig.editor->setStoreMode(true);
    EXPECT_EQ(shift(rig, 'v'), 1);
    EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kKeyboardPage);
    rig.editor->setStoreMode(false);

    rig.host.dispatch(effVendorSpecific, 0);
    ASSERT_EQ(rig.editor->getAboutScreen()->getValue(), 1.0f);
    // While the about screen shows, shift-V is not taken.
    EXPECT_EQ(shift(rig, 'v'), 0);
    EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kKeyboardPage);
}

TEST(Shortcuts, OtherKeysAreLeftToTheHost)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openEditor(rig));
    struct Case {
        int character;
        int virt;
        int modifier;
    };
    // Unmapped letters, upper-case letters, control, no modifier, shift with an arrow and plain
    // Return all return 0.
    const Case cases[] = {{'z', 0, MODIFIER_SHIFT}, {'b', 0, MODIFIER_SHIFT}, {'g', 0, MODIFIER_SHIFT},
        {'A', 0, MODIFIER_SHIFT}, {'a', 0, MODIFIER_CONTROL}, {'a', 0, MODIFIER_SHIFT | MODIFIER_CONTROL}, {'a', 0, 0},
        {0, VKEY_UP, MODIFIER_SHIFT}, {0, VKEY_RETURN, 0}};
    const float percussion = rig.host.getParameter(q9param::kPercussionOn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character * 1000 + c.virt * 10 + c.modifier);
        EXPECT_EQ(keyDown(rig, c.character, c.virt, c.modifier), 0);
    }
    // None of these keys changed the percussion switch.
    EXPECT_EQ(rig.host.getParameter(q9param::kPercussionOn), percussion);
    EXPECT_EQ(rig.host.dispatch(effEditKeyUp, 'a', 0, nullptr, MODIFIER_SHIFT), 0);
}

TEST(Shortcuts, ShiftCOpensTheProgramPopup)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openEditor(rig));
    const int shown = rig.window().menusShown();
    // Shift-C shows the 120-item menu, and the preset answer 5 selects program 5.
    rig.window().answerMenu(5);
    EXPECT_EQ(shift(rig, 'c'), 1);
    EXPECT_EQ(rig.window().menusShown(), shown + 1);
    EXPECT_EQ(rig.window().lastMenu().size(), 120u);
    EXPECT_EQ(rig.host.dispatch(effGetProgram), 5);
}
