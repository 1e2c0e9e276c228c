// The view kit's popup menu model, its one-line edit box and the
// Windows-1252 texts it draws and takes.
#include "CEditLine.h"
#include "COptionMenu.h"
#include "Cp1252.h"
#include "FrameBackend.h"
#include "VstKeys.h"

#include <gtest/gtest.h>

namespace {

// Gathers every entry's text in order, so that one comparison checks the whole menu.
std::vector<std::string> texts(const COptionMenu& menu)
{
    std::vector<std::string> all;
    for (int i = 0; i < menu.getNbEntries(); ++i)
        all.push_back(menu.getEntry(i));
    return all;
}

// A key that carries only a character, with no virtual key and no modifiers. virtualKey below is
// the opposite.
VstKeyCode typed(char32_t c)
{
    return {static_cast<VstInt32>(c), 0, 0};
}

VstKeyCode virtualKey(unsigned char key)
{
    return {0, key, 0};
}

}  // namespace

// With multiple checks, a mark belongs to its entry. Checking "b" at index 2 and then inserting at
// 0 moves the mark to index 3. Removing index 9 and adding at -2 fail and change nothing. Removing
// "a" brings "b" and its mark back to 2.
TEST(PopupMenu, EntriesKeepTheirMarksWhenOthersComeAndGo)
{
    COptionMenu menu({0, 0, 10, 10}, nullptr, 1, nullptr, COptionMenu::kMultipleCheckStyle);
    for (const char* text : {"a", "-", "b", "c"})
        menu.addEntry(text);
    menu.checkEntry(2, true);
    menu.addEntry("first", 0);
    EXPECT_TRUE(menu.isCheckEntry(3));
    EXPECT_FALSE(menu.isCheckEntry(2));
    EXPECT_FALSE(menu.removeEntry(9));
    EXPECT_FALSE(menu.addEntry("nowhere", -2));
    EXPECT_EQ(texts(menu), (std::vector<std::string> {"first", "a", "-", "b", "c"}));
    menu.removeEntry(1);
    EXPECT_TRUE(menu.isCheckEntry(2));
    EXPECT_TRUE(menu.isSeparator(1));
    EXPECT_EQ(menu.getEntry(9), nullptr);
}

// Entries are Keyboard, Control, a separator, About. setCurrent(2, false) counts without
// separators, so it picks About, whose full index is 3, and getValue reports 3. There are only
// three non-separator entries, so 3 with false fails. Removing the current entry leaves -1.
TEST(PopupMenu, CurrentEntryWithAndWithoutSeparators)
{
    COptionMenu menu({0, 0, 10, 10}, nullptr, 1, nullptr, COptionMenu::kCheckStyle);
    for (const char* text : {"Keyboard", "Control", "-", "About"})
        menu.addEntry(text);
    ASSERT_TRUE(menu.setCurrent(2, false));
    EXPECT_EQ(menu.getCurrent(), 3);
    EXPECT_EQ(menu.getCurrent(false), 2);
    EXPECT_FLOAT_EQ(menu.getValue(), 3.0f);
    EXPECT_FALSE(menu.setCurrent(3, false));
    EXPECT_FALSE(menu.setCurrent(7));
    EXPECT_EQ(menu.getCurrent(), 3);
    // Entries inserted before it move the current one along.
    menu.addEntry("new", 0);
    EXPECT_EQ(menu.getCurrent(), 4);
    menu.removeEntry(4);
    EXPECT_EQ(menu.getCurrent(), -1);
}

TEST(PopupMenu, StylesDecideWhichMarksShow)
{
    struct Case {
        int style;
        std::vector<bool> shown;
    };
    // kCheckStyle alone marks only the current entry. Adding kMultipleCheckStyle shows the
    // entries' own marks instead. Style 0 shows none.
    const Case cases[] = {
        {COptionMenu::kCheckStyle, {false, true, false}},
        {COptionMenu::kMultipleCheckStyle | COptionMenu::kCheckStyle, {true, false, false}},
        {0, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        COptionMenu menu({0, 0, 10, 10}, nullptr, 1, nullptr, c.style);
        for (const char* text : {"own mark", "current", "-"})
            menu.addEntry(text);
        menu.checkEntry(0, true);
        menu.setCurrent(1);
        const std::vector<CMenuItem> items = menu.shownItems();
        ASSERT_EQ(items.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(items[i].checked, c.shown[i]) << i;
        EXPECT_TRUE(items[2].separator);
    }
}

TEST(EditLine, TypingReplacesTheTextThenEdits)
{
    // start selects all, so the first typed '5' replaces "  1". Then HOME, '1' makes "157"; END,
    // BACK makes "15"; LEFT, DELETE leaves "1". The space key inserts a space. The euro sign
    // becomes byte 0x80, and a character with no Windows-1252 form becomes '?'.
    CEditLine line;
    line.start("  1");
    EXPECT_TRUE(line.allSelected());
    EXPECT_EQ(line.key(typed('5')), CEditLine::Outcome::kEdited);
    line.key(typed('7'));
    EXPECT_EQ(line.text(), "57");
    line.key(virtualKey(VKEY_HOME));
    line.key(typed('1'));
    line.key(virtualKey(VKEY_END));
    line.key(virtualKey(VKEY_BACK));
    line.key(virtualKey(VKEY_LEFT));
    line.key(virtualKey(VKEY_DELETE));
    EXPECT_EQ(line.text(), "1");
    line.key(virtualKey(VKEY_RIGHT));
    line.key(virtualKey(VKEY_SPACE));
    line.key(typed(U'\u20AC'));
    line.key(typed(U'\u4E2D'));
    EXPECT_EQ(line.text(), "1 \x80?");
    EXPECT_EQ(line.key(typed(0x08)), CEditLine::Outcome::kIgnored);
    EXPECT_EQ(line.key(virtualKey(VKEY_RETURN)), CEditLine::Outcome::kCommit);
    EXPECT_EQ(line.key(virtualKey(VKEY_ESCAPE)), CEditLine::Outcome::kCancel);
}

// Ctrl+A and the like are commands: they neither type their letter nor
// replace the selected text.
TEST(EditLine, AControlKeyNeverTypes)
{
    CEditLine line;
    line.start("Full Organ");
    for (const char32_t letter : {U'a', U'A', U'z', U' '}) {
        // The character field holds the letter while the Control modifier is down. Each of these
        // must be ignored, leaving both the text and the full selection as they were.
        const VstKeyCode key {static_cast<VstInt32>(letter), 0, MODIFIER_CONTROL};
        EXPECT_EQ(line.key(key), CEditLine::Outcome::kIgnored) << char(letter);
    }
    EXPECT_EQ(line.text(), "Full Organ");
    EXPECT_TRUE(line.allSelected());
    // Shift is not a command: 'F' replaces the selected text.
    const VstKeyCode shifted {'F', 0, MODIFIER_SHIFT};
    line.key(shifted);
    EXPECT_EQ(line.text(), "F");
}

// start keeps 255 of the 300 characters. At the limit a typed 'y' is dropped; after one backspace
// there is room for exactly one.
TEST(EditLine, HoldsAt255Characters)
{
    CEditLine line;
    line.start(std::string(300, 'x'));
    EXPECT_EQ(line.text().size(), 255u);
    line.key(virtualKey(VKEY_RIGHT));
    line.key(typed('y'));
    EXPECT_EQ(line.text(), std::string(255, 'x'));
    line.key(virtualKey(VKEY_BACK));
    line.key(typed('y'));
    EXPECT_EQ(line.text(), std::string(254, 'x') + "y");
}

// Undefined bytes 0x81 and 0x9D read as '?'. Going back, characters outside the code page and the
// invalid UTF-8 byte 0xFF each become '?'. The literal is split after \x81 so that the following
// 'b' is not taken as another hex digit.
TEST(WindowsText, ConvertsBothWaysWithReplacement)
{
    EXPECT_EQ(cp1252ToUtf8("Orgel \x80 \xE9\x9F"), "Orgel \u20AC \u00E9\u0178");
    // Bytes Windows-1252 leaves undefined.
    EXPECT_EQ(cp1252ToUtf8("a\x81"
                           "b\x9D"),
        "a?b?");
    EXPECT_EQ(utf8ToCp1252("\u20AC \u00E9 \u4E2D \xFF!"), "\x80 \xE9 ? ?!");
    EXPECT_EQ(codePointToCp1252(U'\u0152'), '\x8C');
    EXPECT_EQ(codePointToCp1252(U'\U0001F3B9'), '?');
}
