// The computer-keyboard shortcuts of the editor (the host's effEditKeyDown).
#include "Q9Editor.h"

#include "Q9AboutScreen.h"
#include "Q9OptionMenu.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vst2/VstKeys.h"
#include "platform/vstgui/CFrame.h"

namespace {

// Twelve presets make a bank, so the left and right arrows move a whole bank while up and down
// move one preset.
constexpr int kPresetsPerBank = 12;

// Shift with these letters toggles a switch.
constexpr std::pair<char, int> kToggles[] = {
    {'a', 28}, {'s', 29}, {'d', 30}, {'f', 31}, {'q', 26}, {'w', 27}, {'x', 24}};

}  // namespace

bool Q9Editor::onKeyDown(VstKeyCode& key)
{
    // The frame gets the key first; only a key it leaves unhandled reaches the shortcuts.
    if (frame && frame->onKeyDown(key))
        return true;
    return onShortcut(key);
}

bool Q9Editor::onShortcut(const VstKeyCode& key)
{
    // An unmodified arrow steps the program: from program 5, the right arrow asks for 17 and the
    // up arrow for 4. Any other unmodified key is left to the host.
    if (key.modifier == 0) {
        int step = 0;
        switch (key.virt) {
        case VKEY_UP:
            step = -1;
            break;
        case VKEY_DOWN:
            step = 1;
            break;
        case VKEY_RIGHT:
            step = kPresetsPerBank;
            break;
        case VKEY_LEFT:
            step = -kPresetsPerBank;
            break;
        default:
            return false;
        }
        // As the host's program selection: no MIDI program change.
        vst.setProgram(vst.getProgram() + step);
        return true;
    }
    // With Shift, only characters from 'a' to 'x' are looked at, and the range check comes before
    // the narrowing cast.
    if (key.modifier != MODIFIER_SHIFT || key.character < 'a' || key.character > 'x')
        return false;
    return onShiftLetter(static_cast<char>(key.character));
}

bool Q9Editor::onShiftLetter(char letter)
{
    // The toggle table is searched before the named letters, so a letter listed there never
    // reaches the switch below.
    for (const auto& [shortcut, index] : kToggles) {
        if (shortcut == letter) {
            toggleParameter(index);
            return true;
        }
    }
    switch (letter) {
    case 'e':
    case 'r':
        // Unlike the menu: no toggle, the other wait stays, no notes off.
        organ.learnSplit(letter == 'e' ? IOrganEditing::Split::kLower : IOrganEditing::Split::kPedal, false);
        updateSplitMenu();
        return true;
    case 'c':
        if (programPopup)
            programPopup->takeFocus();
        return true;
    case 'v':
        // While the about screen is up (its value nonzero), 'v' is not taken; in store mode it is
        // taken but the page stays.
        if (about && about->getValue() != 0.0f)
            return false;
        if (!organ.storeMode())
            switchView(viewIndex == kKeyboardPage ? kControlPage : kKeyboardPage);
        return true;
    default:
        return false;
    }
}

void Q9Editor::toggleParameter(int index)
{
    // The value is truncated, so anything below 1 counts as off and becomes 1.0; for example 0.6
    // becomes 1.0 and 1.0 becomes 0.0.
    vst.setParameter(index, static_cast<int>(vst.getParameter(index)) == 0 ? 1.0f : 0.0f);
}
