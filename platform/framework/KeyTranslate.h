#pragma once

// What one X key event means to the application: the frame's key handlers
// pass keys on as the keyboard's hardware scan code (its position, not its
// printed label) with a modifier, and a few keys also as special keys.
//
// Usage (in a key event handler):
//     auto key = framework::translate(press, event.keycode, keysym, event.state, wasDown);
//     if (key.sendKey) app.OnKey(key.modifier, key.scanCode, key.down);
//     if (key.special >= 0) app.OnSpecialKey(key.modifier, key.special);
namespace framework {

struct TranslatedKey {
    // 1 when Shift is held, else 2 when Ctrl is held, else 0: Shift wins.
    int modifier = 0;
    bool sendKey = false;
    int scanCode = 0;
    bool down = false;
    // Up 0, Down 1, Left 2, Right 3 (also on auto-repeats); F1 to F12 6 to 17
    // and Space 18 (presses only); -1 for none.
    int special = -1;
};

// press: a key press (else a release); keycode and state as the X event has
// them (state is the modifiers before the event); keysym the key's unshifted
// symbol; wasDown: the key was already down, so this press is an auto-repeat.
// Keys with Alt held, Alt itself and F10 belong to the menu bar and give
// nothing.
TranslatedKey translate(bool press, unsigned keycode, unsigned long keysym, unsigned state, bool wasDown);

}  // namespace framework
