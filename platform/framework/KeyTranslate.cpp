#include "KeyTranslate.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace framework {
namespace {

// X keycodes are the kernel's key numbers plus 8; below the function keys
// those numbers are the set-1 scan codes.
constexpr unsigned kKeycodeOffset = 8;

// The modifier bit that the key itself sets while it is held.
unsigned OwnModifier(unsigned long keysym)
{
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
        return ShiftMask;
    case XK_Control_L:
    case XK_Control_R:
        return ControlMask;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return Mod1Mask;
    default:
        return 0;
    }
}

int Special(unsigned long keysym)
{
    switch (keysym) {
    case XK_Up:
        return 0;
    case XK_Down:
        return 1;
    case XK_Left:
        return 2;
    case XK_Right:
        return 3;
    case XK_space:
        return 18;
    default:
        return keysym >= XK_F1 && keysym <= XK_F12 ? 6 + static_cast<int>(keysym - XK_F1) : -1;
    }
}

bool IsArrow(int special)
{
    return special >= 0 && special <= 3;
}

}  // namespace

TranslatedKey translate(bool press, unsigned keycode, unsigned long keysym, unsigned state, bool wasDown)
{
    TranslatedKey key;
    // The state the key leaves behind: a modifier key counts as held from its
    // press and as released from its release.
    unsigned held = press ? state | OwnModifier(keysym) : state & ~OwnModifier(keysym);
    if ((state | held) & Mod1Mask || keysym == XK_F10) {
        return key;
    }
    key.modifier = held & ShiftMask ? 1 : held & ControlMask ? 2 : 0;
    key.scanCode = static_cast<int>((keycode - kKeycodeOffset) & 0xFF);
    key.down = press;
    key.sendKey = !(press && wasDown);
    if (press) {
        int special = Special(keysym);
        if (IsArrow(special) || (special >= 0 && !wasDown)) {
            key.special = special;
        }
    }
    return key;
}

}  // namespace framework
