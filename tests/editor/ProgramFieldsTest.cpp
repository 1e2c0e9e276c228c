// The program fields typed into and dragged, the program popup and the
// about screen, driven as a player and a host drive them.
#include "CFrame.h"
#include "COptionMenu.h"
#include "CTextEdit.h"
#include "OxVView.h"
#include "PageClicks.h"
#include "ProgramNumberText.h"
#include "Q9AboutScreen.h"
#include "Q9Inspection.h"
#include "Q9OptionMenu.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"
#include "VstKeys.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Counts the events whose status byte has 0xC in its high nibble, which is a program change on any
// channel. A program of -1 counts them all; otherwise the first data byte must also equal program.
// For example, a change to 20 counts once for 20 and once for -1.
int programChanges(const std::vector<VstMidiEvent>& events, int program)
{
    int count = 0;
    for (const VstMidiEvent& e : events) {
        const auto* d = reinterpret_cast<const unsigned char*>(e.midiData);
        count += (d[0] & 0xF0) == 0xC0 && (program < 0 || d[1] == program) ? 1 : 0;
    }
    return count;
}

// Casts the control with this tag on the current page to a CTextEdit. Here tag 60 is checked
// against programNumberText, 61 against programText and 62 against the program's name.
const char* fieldText(EditorRig& rig, int tag)
{
    return static_cast<CTextEdit*>(rig.editor->getPage()->getControl(tag))->getText();
}

std::string nameOf(EditorRig& rig, int program)
{
    // The buffer starts empty and has room for a full name plus its terminator.
    char name[Q9Program::kNameLength + 1] = "";
    rig.q9->getProgramNameIndexed(0, program, name);
    return name;
}

}  // namespace

TEST(ProgramText, ShowsBankAndKey)
{
    // Each bank holds 12 keys, and the bank number is 1-based. For example, 15 is 15/12 = 1, so
    // bank 2, and 15%12 = 3, so D#, giving "2 D#". A two-digit bank loses the space, as in "10B ".
    // Past 120, 121 shows "oo".
    const std::pair<int, const char*> cases[] = {
        {0, "1 C "}, {1, "1 C#"}, {15, "2 D#"}, {39, "4 D#"}, {68, "6 G#"}, {119, "10B "}, {120, "11C "}, {121, "oo"}};
    for (const auto& [program, text] : cases)
        EXPECT_EQ(programText(program), text) << program;
    EXPECT_EQ(programNumberText(0), "  1");
    EXPECT_EQ(programNumberText(119), "120");
}

TEST(ProgramText, ReadsTypedNumbers)
{
    // Typed preset numbers are 1-based, so "0", "x" and "" read as -1. Leading digits are read and
    // a trailing letter is ignored: "7a" gives 6.
    const std::pair<const char*, int> presets[] = {
        {"  5", 4}, {"120", 119}, {"0", -1}, {"1234", 122}, {"x", -1}, {"", -1}, {" 57", 56}, {"7a", 6}};
    for (const auto& [text, program] : presets)
        EXPECT_EQ(parsePresetNumber(text), program) << text;
    // Bank text reads as (bank-1)*12 + key, and a bare bank means its C. For example, "3 D#" is
    // 2*12+3 = 27 and "5" is 48. A flat counts one key down: "2Eb" is 15. "B#" and "Cb" stay
    // within their bank, giving 23 and 24. A missing or zero bank reads as -1, and so does "11".
    const std::pair<const char*, int> banks[] = {{"3 D#", 27}, {"10C", 108}, {"10b", 119}, {"2Eb", 15}, {"5", 48},
        {"4d#", 39}, {"4", 36}, {"1 C ", 0}, {"E#", -1}, {" 2 B#", 23}, {"3Cb", 24}, {"6 G#", 68}, {"Q", -1},
        {"Zz", -1}, {"11", -1}, {"", -1}, {"0C", -1}};
    for (const auto& [text, program] : banks)
        EXPECT_EQ(parseBankNumber(text), program) << text;
}

TEST(ProgramFields, TypingSelectsAProgramWithoutMidi)
{
    struct Case {
        int x;
        int y;
        const char* typed;
        int program;
    };
    // (350, 36) is the bank field and (300, 36) the number field. An entry that reads as -1, such
    // as "11" or "0", still ends on program 0 here once Return is pressed.
    const Case cases[] = {
        {350, 36, "4d#", 39}, {300, 36, "57", 56}, {350, 36, "11", 0}, {300, 36, "0", 0}, {350, 36, "4", 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EditorRig rig;
        ASSERT_NE(rig.q9, nullptr);
        // Starting on 5 makes a typed selection visible as a change.
        rig.host.dispatch(effSetProgram, 0, 5);
        openControlPage(rig);
        typeInto(rig, c.x, c.y, c.typed, VKEY_RETURN);
        EXPECT_EQ(rig.host.dispatch(effGetProgram), c.program);
        EXPECT_EQ(fieldText(rig, 60), programNumberText(c.program));
        EXPECT_EQ(fieldText(rig, 61), programText(c.program));
        EXPECT_EQ(fieldText(rig, 62), nameOf(rig, c.program));
        // Selecting by typing sends no program change, and Return gives the keyboard back.
        EXPECT_EQ(programChanges(rig.sentAfterBlock(), -1), 0);
        EXPECT_FALSE(rig.window().takesKeyboard());
    }
}

TEST(ProgramFields, EscapeOrClosingTheEditorLeavesTheProgram)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.dispatch(effSetProgram, 0, 5);
    openControlPage(rig);
    // Escape drops the typed "77", so program 5 stays.
    typeInto(rig, 300, 36, "77", VKEY_ESCAPE);
    EXPECT_EQ(rig.host.dispatch(effGetProgram), 5);
    EXPECT_FALSE(rig.window().takesKeyboard());
    // Keys from the host go to an open box only.
    EXPECT_EQ(rig.host.dispatch(effEditKeyDown, '7'), 0);
    click(rig, 300, 36);
    EXPECT_TRUE(rig.window().takesKeyboard());
    // With a box open, the host's key is taken.
    EXPECT_EQ(rig.host.dispatch(effEditKeyDown, '7'), 1);
    rig.host.dispatch(effEditClose);
    // Closing the editor drops the open box, so the key goes unused and the typed '7' never
    // selects anything.
    EXPECT_EQ(rig.host.dispatch(effEditKeyDown, '7'), 0);
    EXPECT_EQ(rig.host.dispatch(effGetProgram), 5);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    // A reopened editor starts with no box open.
    EXPECT_FALSE(rig.window().takesKeyboard());
}

TEST(ProgramFields, AClickOutsideCommitsAndStoreModeStoresOnlyWhatItReads)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    openControlPage(rig);
    const std::string firstName = nameOf(rig, 0);
    const float firstValue = Q9Inspection::records(*rig.q9)[0].value(q9param::kUpperDrawbars + q9param::kEightFoot);
    // Flips the drawbar in the edit buffer so that any store into program 0 would show in its
    // record.
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, firstValue < 0.5f ? 1.0f : 0.0f);
    rig.q9->setStoreMode(true);
    typeInto(rig, 350, 36, "Zz", 0);
    // Typing "Zz", which the bank field cannot read, and then clicking outside commits it. Nothing
    // is stored, the program stays 0 and store mode stays on.
    click(rig, 700, 300);
    EXPECT_EQ(rig.host.dispatch(effGetProgram), 0);
    EXPECT_EQ(nameOf(rig, 0), firstName);
    EXPECT_FLOAT_EQ(Q9Inspection::records(*rig.q9)[0].value(q9param::kUpperDrawbars + q9param::kEightFoot), firstValue);
    EXPECT_TRUE(rig.q9->storeMode());

    // A number it reads stores the edit buffer there, then selects it.
    rig.host.setParameter(q9param::kUpperDrawbars + q9param::kEightFoot, 0.75f);
    typeInto(rig, 300, 36, "12", VKEY_RETURN);
    EXPECT_EQ(rig.host.dispatch(effGetProgram), 11);
    EXPECT_FLOAT_EQ(Q9Inspection::records(*rig.q9)[11].value(q9param::kUpperDrawbars + q9param::kEightFoot), 0.75f);
    EXPECT_FALSE(rig.q9->storeMode());
}

TEST(ProgramFields, TheNameFieldRenamesTheProgram)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.dispatch(effSetProgram, 0, 3);
    openControlPage(rig);
    const std::size_t before = rig.host.callsOf(audioMasterUpdateDisplay).size();
    // The euro sign is kept as the single byte \x80, and the name is cut to 23 characters. It is
    // written both to program 3 and to the edit buffer, and the host is asked to update its
    // display.
    typeInto(rig, 480, 36, "Gospel \u20AC with a very long name", VKEY_RETURN);
    const std::string kept = std::string("Gospel \x80 with a very long name").substr(0, 23);
    EXPECT_EQ(nameOf(rig, 3), kept);
    EXPECT_EQ(nameOf(rig, Q9Program::kEditBuffer), kept);
    rig.idle();
    EXPECT_EQ(fieldText(rig, 62), kept);
    EXPECT_GT(rig.host.callsOf(audioMasterUpdateDisplay).size(), before);
}

// The name field is 146 pixels wide, less than 23 wide letters.
TEST(ProgramFields, ALongNameShowsItsStartAndTheBoxFollowsTheCaret)
{
    // The field is 567-421 = 146 pixels wide and 12 high.
    constexpr CRect kField {421, 30, 567, 42};
    const std::string wide(22, 'W');
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    openControlPage(rig);
    const auto fieldPixels = [&] {
        std::vector<std::uint32_t> pixels;
        for (int y = kField.top; y < kField.bottom; ++y)
            for (int x = kField.left; x < kField.right; ++x)
                pixels.push_back(rig.window().pixel(x, y));
        return pixels;
    };
    // Names that differ in their first letter only look different.
    std::vector<std::vector<std::uint32_t>> shown;
    // Names of 23 letters that differ only in their first letter must draw different pixels, so
    // the field shows the start of a long name.
    for (const char* first : {"A", "H"}) {
        std::string name = first + wide;
        rig.host.dispatch(effSetProgramName, 0, 0, name.data());
        rig.idle();
        ASSERT_EQ(fieldText(rig, 62), name);
        shown.push_back(fieldPixels());
    }
    EXPECT_NE(shown[0], shown[1]) << "the name's start is cut off";

    // While typing, the letter just typed shows.
    shown.clear();
    // Two typed texts differ only in their last letter. If their pixels differ, the box has
    // scrolled to the caret. Escape then discards each one.
    for (const char* last : {"A", "H"}) {
        typeInto(rig, 480, 36, wide + last, 0);
        ASSERT_EQ(rig.editor->getFrame()->editBoxText(), wide + last);
        shown.push_back(fieldPixels());
        rig.window().type("", VKEY_ESCAPE);
        rig.idle();
    }
    EXPECT_NE(shown[0], shown[1]) << "the typed letter is out of sight";

    // The box takes the 23 letters a name keeps and no more.
    typeInto(rig, 480, 36, wide + "ABCD", 0);
    EXPECT_EQ(rig.editor->getFrame()->editBoxText(), wide + "A");
    rig.window().type("", VKEY_BACK);
    rig.window().type("", VKEY_RETURN);
    rig.idle();
    rig.idle();
    EXPECT_EQ(nameOf(rig, Q9Program::kEditBuffer), wide);
}

TEST(ProgramFields, ControlDragStepsThroughProgramsWithOneProgramChange)
{
    // Control with the left button, and the right button alone, both drag.
    for (int buttons : {kLButton | kControl, static_cast<int>(kRButton)}) {
        SCOPED_TRACE(buttons);
        EditorRig rig;
        ASSERT_NE(rig.q9, nullptr);
        rig.host.dispatch(effSetProgram, 0, 10);
        openControlPage(rig);
        std::vector<int> passed;
        // Records each distinct program seen while the script is polled, so the steps in between
        // show.
        rig.window().onPoll = [&](OffscreenBackend&) {
            const int now = static_cast<int>(rig.host.dispatch(effGetProgram));
            if (passed.empty() || passed.back() != now)
                passed.push_back(now);
        };
        // Drags upward one pixel at a time from y 36 to y -4, 40 pixels in all, with the button
        // held, then releases. This moves from program 10 to program 20.
        for (int i = 0; i <= 40; ++i)
            rig.window().script({305, 36 - i, buttons});
        rig.window().script({305, -4, 0});
        rig.idle();
        rig.idle();
        rig.window().onPoll = nullptr;
        EXPECT_EQ(rig.host.dispatch(effGetProgram), 20);
        EXPECT_EQ(passed, (std::vector<int> {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
        const auto sent = rig.sentAfterBlock();
        // Only one program change is sent, for program 20. The steps in between send nothing, and
        // there is no begin-edit call. Field 61 shows 20 as bank 20/12+1 = 2 and key 20%12 = 8,
        // which is G#.
        EXPECT_EQ(programChanges(sent, -1), 1);
        EXPECT_EQ(programChanges(sent, 20), 1);
        EXPECT_TRUE(rig.host.callsOf(audioMasterBeginEdit).empty());
        EXPECT_STREQ(fieldText(rig, 61), "2 G#");
    }
}

TEST(ProgramPopup, ListsEveryProgramAndSelectsTheChoice)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.dispatch(effSetProgram, 0, 30);
    char separator[] = "-";
    // A program named "-" shows as a separator in the menu.
    Q9Inspection::records(*rig.q9)[12].setName(separator);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    ASSERT_NE(rig.editor->getProgramPopup(), nullptr);
    // Until the menu is first shown, the popup holds a single placeholder entry.
    EXPECT_EQ(rig.editor->getProgramPopup()->getNbEntries(), 1);
    EXPECT_STREQ(rig.editor->getProgramPopup()->getEntry(0), "empty ...");

    // The next menu is answered with item 7, and the click at (37, 9) opens it. It lists 120 items
    // with the current program 30 checked.
    rig.window().answerMenu(7);
    click(rig, 37, 9);
    const std::vector<CMenuItem>& shown = rig.window().lastMenu();
    ASSERT_EQ(shown.size(), 120u);
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(shown[i].checked, i == 30) << i;
        EXPECT_EQ(shown[i].separator, i == 12) << i;
        if (i != 12)
            EXPECT_EQ(shown[i].text, nameOf(rig, i)) << i;
    }
    EXPECT_EQ(rig.window().lastMenuButton().bottom, 18);
    EXPECT_EQ(rig.host.dispatch(effGetProgram), 7);
    const auto sent = rig.sentAfterBlock();
    EXPECT_EQ(programChanges(sent, -1), 1);
    EXPECT_EQ(programChanges(sent, 7), 1);

    // The separator, or a menu dismissed, chooses nothing.
    for (int answer : {12, -1}) {
        rig.window().answerMenu(answer);
        click(rig, 37, 9);
        EXPECT_EQ(rig.host.dispatch(effGetProgram), 7);
    }
    EXPECT_EQ(rig.window().menusShown(), 3);
    // After being shown, the popup holds all 120 programs.
    EXPECT_EQ(rig.editor->getProgramPopup()->getNbEntries(), 120);
    EXPECT_EQ(programChanges(rig.sentAfterBlock(), -1), 0);
}

TEST(AboutScreen, TheHostsRequestShowsItAndAClickHidesIt)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    const std::uint32_t keyBefore = rig.window().pixel(398, 220);
    // Index 1 does nothing. Index 0 shows the screen, and both return 0.
    EXPECT_EQ(rig.host.dispatch(effVendorSpecific, 1), 0);
    EXPECT_EQ(rig.editor->getAboutScreen()->getValue(), 0.0f);
    EXPECT_EQ(rig.host.dispatch(effVendorSpecific, 0), 0);
    Q9AboutScreen* about = rig.editor->getAboutScreen();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->getValue(), 1.0f);
    EXPECT_EQ(rig.editor->getFrame()->getModalView(), about);
    const CRect picture = about->pictureRect();
    EXPECT_EQ(picture.left, 134);
    EXPECT_EQ(picture.top, 107);
    EXPECT_EQ(picture.right, 652);
    EXPECT_EQ(picture.bottom, 386);
    // The version area lies inside the picture, from (544, 174).
    const CRect version = Q9AboutScreen::versionRect(picture);
    EXPECT_EQ(version.left, 544);
    EXPECT_EQ(version.top, 174);
    int dark = 0;
    for (int y = version.top; y < version.bottom; ++y) {
        for (int x = version.left; x < version.right; ++x) {
            const std::uint32_t p = rig.window().pixel(x, y);
            // A pixel counts as dark when its red, green and blue add up to less than 150. More
            // than 20 dark pixels means the version text is drawn.
            dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 150 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20);
    EXPECT_TRUE(showsImage(rig.window(), {134, 107, 300, 170}, about->getBackground(), 0, 0));
    // Asked again while it shows: nothing more.
    rig.host.dispatch(effVendorSpecific, 0);
    EXPECT_EQ(rig.editor->getFrame()->getModalView(), about);

    // Only the about screen takes the mouse: the toggle under it does not.
    click(rig, 560, 10);
    EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kKeyboardPage);
    EXPECT_EQ(about->getValue(), 1.0f);
    click(rig, 300, 200);
    EXPECT_EQ(about->getValue(), 0.0f);
    EXPECT_EQ(rig.editor->getFrame()->getModalView(), nullptr);
    EXPECT_FALSE(rig.editor->getFrame()->isChild(about));
    EXPECT_EQ(rig.window().pixel(398, 220), keyBefore);

    // From another thread it shows at the next idle.
    std::thread([&] { rig.host.dispatch(effVendorSpecific, 0); }).join();
    EXPECT_EQ(about->getValue(), 0.0f);
    rig.idle();
    EXPECT_EQ(about->getValue(), 1.0f);
    rig.host.dispatch(effEditClose);
    // Closing the editor drops the about screen.
    EXPECT_EQ(rig.editor->getAboutScreen(), nullptr);
}
