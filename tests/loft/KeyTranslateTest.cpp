// The test framework first: the X headers define names such as None.
#include <gtest/gtest.h>

#include "KeyTranslate.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace {

TEST(KeyTranslate, KeysAsTheApplicationSeesThem)
{
    // special is -1 when the key produces no special code.
    struct Case {
        const char* what;
        bool press;
        unsigned keycode;
        unsigned long keysym;
        unsigned state;
        bool wasDown;
        bool sendKey;
        int modifier, scanCode, special;
    };
    const unsigned shiftCtrl = ShiftMask | ControlMask;
    // Per these cases a held key sends nothing and only the arrows keep their special; the
    // modifier is 1 for Shift and 2 for Ctrl, with Shift winning; scan codes follow the key's
    // position, not its letter. The state is corrected for a modifier key that is itself changing:
    // Shift's press gives 1 with state 0, and its release gives 0 with ShiftMask.
    const Case cases[] = {
        {"Z press", true, 52, XK_z, 0, false, true, 0, 44, -1},
        {"Z held: no second press", true, 52, XK_z, 0, true, false, 0, 44, -1},
        {"Z release", false, 52, XK_z, 0, false, true, 0, 44, -1},
        {"Q is scan 16 by position", true, 24, XK_q, 0, false, true, 0, 16, -1},
        {"comma", true, 59, XK_comma, 0, false, true, 0, 51, -1},
        {"Shift+Z", true, 52, XK_z, ShiftMask, false, true, 1, 44, -1},
        {"Ctrl+Z", true, 52, XK_z, ControlMask, false, true, 2, 44, -1},
        {"Shift beats Ctrl", true, 67, XK_F1, shiftCtrl, false, true, 1, 59, 6},
        {"F12", true, 96, XK_F12, 0, false, true, 0, 88, 17},
        {"F1 held", true, 67, XK_F1, 0, true, false, 0, 59, -1},
        {"Space", true, 65, XK_space, 0, false, true, 0, 57, 18},
        {"Space held", true, 65, XK_space, 0, true, false, 0, 57, -1},
        {"Up", true, 111, XK_Up, 0, false, true, 0, 103, 0},
        {"Up held repeats", true, 111, XK_Up, 0, true, false, 0, 103, 0},
        {"Ctrl+Down", true, 116, XK_Down, ControlMask, false, true, 2, 108, 1},
        {"Left", true, 113, XK_Left, 0, false, true, 0, 105, 2},
        {"Right released", false, 114, XK_Right, 0, false, true, 0, 106, -1},
        {"Shift press holds Shift", true, 50, XK_Shift_L, 0, false, true, 1, 42, -1},
        {"Shift release lets go", false, 50, XK_Shift_L, ShiftMask, false, true, 0, 42, -1},
        {"release with Shift held", false, 52, XK_z, ShiftMask, false, true, 1, 44, -1},
        {"Ctrl press", true, 37, XK_Control_L, 0, false, true, 2, 29, -1},
    };
    for (const Case& c : cases) {
        auto key = framework::translate(c.press, c.keycode, c.keysym, c.state, c.wasDown);
        EXPECT_EQ(key.sendKey, c.sendKey) << c.what;
        EXPECT_EQ(key.special, c.special) << c.what;
        // A held key with no special delivers nothing, so its other fields are not checked.
        if (key.sendKey || key.special >= 0) {
            EXPECT_EQ(key.modifier, c.modifier) << c.what;
            EXPECT_EQ(key.scanCode, c.scanCode) << c.what;
            EXPECT_EQ(key.down, c.press) << c.what;
        }
    }
}

// Alt chords, Alt alone and F10 are kept from the application entirely: no key and no special,
// pressed or released.
TEST(KeyTranslate, AltAndF10BelongToTheMenuBar)
{
    struct Case {
        const char* what;
        bool press;
        unsigned keycode;
        unsigned long keysym;
        unsigned state;
    };
    const Case cases[] = {
        {"Alt+F", true, 41, XK_f, Mod1Mask},
        {"Alt+F release", false, 41, XK_f, Mod1Mask},
        {"Alt press", true, 64, XK_Alt_L, 0},
        {"Alt release", false, 64, XK_Alt_L, Mod1Mask},
        {"Alt+Up", true, 111, XK_Up, Mod1Mask},
        {"F10", true, 76, XK_F10, 0},
        {"F10 release", false, 76, XK_F10, 0},
    };
    for (const Case& c : cases) {
        // wasDown is false throughout, so nothing here is dropped by the held-key rule.
        auto key = framework::translate(c.press, c.keycode, c.keysym, c.state, false);
        EXPECT_FALSE(key.sendKey) << c.what;
        EXPECT_EQ(key.special, -1) << c.what;
    }
}

}  // namespace
