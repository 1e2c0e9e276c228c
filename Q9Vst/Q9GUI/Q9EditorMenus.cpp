// The strip's four menus (file, keyboard, tones, view) and store mode.
#include "Q9Editor.h"

#include "EditorTags.h"
#include "NoteName.h"
#include "OxVMenu.h"
#include "Q9Manual.h"
#include "Q9NumberEdit.h"
#include "Q9OptionMenu.h"
#include "Q9Vst/OxV/OxVView.h"
#include "Q9Vst/Q9Bootstrap/Q9FileServices.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/COnOffButton.h"

#include <new>

using namespace EditorTag;

namespace {

// Index of "Store As ..." in kFileEntries; that entry switches store mode rather than acting on a
// program.
constexpr int kStoreAsEntry = 1;
// Tone counts in the order of kTonesEntries; onTonesMenu clamps an index above 3 to the last one.
constexpr int kTones[] = {91, 75, 50, 25};
constexpr CColor kUpperSplitColour {127, 127, 127};
constexpr CColor kPedalSplitColour {249, 134, 15};
constexpr CColor kUnmarked {0, 0, 0};

constexpr const char* kFileEntries[] = {"Store", "Store As ...", "-", "Import Single ...", "Import All ...", "-",
    "Export Single ...", "Export All ...", "-", "Controller Dump", "-"};
constexpr const char* kKeyboardEntries[] = {"No Keyboard Split", "Select Lower/Upper Split", "Select Pedal/Lower Split",
    "-", "Upper +1 Octave", "Upper No Transpose", "Upper -1 Octave", "-", "Lower +1 Octave", "Lower No Transpose",
    "Lower -1 Octave", "-", "Pedals +1 Octave", "Pedals No Transpose", "Pedals -1 Octave"};
constexpr const char* kTonesEntries[] = {"91 Tones", "75 Tones", "50 Tones", "25 Tones"};
constexpr const char* kViewEntries[] = {"Keyboard", "Control", "-", "About the Q9"};

template <std::size_t N> void addEntries(OxVMenu& menu, const char* const (&texts)[N])
{
    for (const char* text : texts)
        menu.addEntry(text);
}

// Entry index replaced by text, checked or not.
void replaceEntry(OxVMenu& menu, int index, const std::string& text, bool checked)
{
    // Removing and re-adding at the same index keeps the entry's place, and the check is set
    // afterwards so it applies to the new entry.
    menu.removeEntry(index);
    menu.addEntry(text.c_str(), index);
    menu.checkEntry(index, checked);
}

// The first entry of a transposition group: +1 octave, none, -1 octave.
void checkTransposition(OxVMenu& menu, int first, int transposition)
{
    // Only +12, 0 and -12 semitones map to the group's entries 0, 1 and 2; for example -12 marks
    // first + 2. Any other transposition leaves the group's marks as they were.
    const int marked = transposition == 12 ? 0 : transposition == 0 ? 1 : transposition == -12 ? 2 : -1;
    if (marked < 0)
        return;
    for (int i = 0; i < 3; ++i)
        menu.checkEntry(first + i, i == marked);
}

}  // namespace

bool Q9Editor::createMenus()
{
    // The program popup is optional: if it cannot be allocated the editor goes on without it,
    // while a menu that cannot be made makes createMenus fail.
    programPopup = new (std::nothrow)
        Q9OptionMenu({24, 0, 50, 18}, this, kProgramPopup, vst, COptionMenu::kNoTextStyle | COptionMenu::kCheckStyle);
    if (programPopup) {
        programPopup->setTransparency(true);
        frame->addView(programPopup);
    }
    // The file and keyboard menus may show several checked entries at once; the tones and view
    // menus mark a single current entry.
    constexpr int kChecks = COptionMenu::kCheckStyle | COptionMenu::kMultipleCheckStyle;
    fileMenu = addMenu({67, 0, 133, 20}, kFileMenu, EditorBitmap::kFileMenu, kChecks, kFileEntries);
    if (!fileMenu)
        return false;
    // Tonewheel sets are appended after the fixed entries, up to kSetMenuPositions or the first
    // position whose id is 0. onFileMenu maps an entry back to its position by subtracting
    // kFirstSetEntry.
    for (int position = 0; position < IOrganEditing::kSetMenuPositions && organ.tonewheelIdAt(position) != 0;
         ++position)
        fileMenu->addEntry(organ.tonewheelName(position));
    updateTonewheelMenu();
    keyboardMenu = addMenu({135, 0, 201, 20}, kKeyboardMenu, EditorBitmap::kKeyboardMenu, kChecks, kKeyboardEntries);
    if (!keyboardMenu)
        return false;
    updateSplitMenu();
    updateTransposeChecks();
    tonesMenu =
        addMenu({203, 0, 269, 20}, kTonesMenu, EditorBitmap::kTonesMenu, COptionMenu::kCheckStyle, kTonesEntries);
    if (!tonesMenu)
        return false;
    updateTonesMenu();
    viewMenu = addMenu({271, 0, 337, 20}, kViewMenu, EditorBitmap::kViewMenu, COptionMenu::kCheckStyle, kViewEntries);
    if (!viewMenu)
        return false;
    // Any view index other than the control page shows the keyboard entry as current.
    viewMenu->setCurrent(viewIndex == kControlPage ? kControlPage : kKeyboardPage);

    viewToggle = new (std::nothrow) COnOffButton({349, 0, kWidth - 10, 20}, this, kViewToggle);
    if (viewToggle)
        frame->addView(viewToggle);
    // Applied last, so that the store-mode look reaches every menu made above.
    setStoreMode(organ.storeMode());
    return true;
}

OxVMenu* Q9Editor::addMenu(const CRect& size, int tag, int images, int style, std::span<const char* const> entries)
{
    // getBitmap returns null for an index out of range; the menu is still made then, without
    // images.
    auto* menu = new (std::nothrow) OxVMenu(size, this, tag, getBitmap(images), style);
    if (!menu)
        return nullptr;
    for (const char* text : entries)
        menu->addEntry(text);
    // The frame holds it from here; the marks are filled in before it draws.
    frame->addView(menu);
    return menu;
}

OxVMenu* Q9Editor::getMenu(int tag) const
{
    switch (tag) {
    case kFileMenu:
        return fileMenu;
    case kKeyboardMenu:
        return keyboardMenu;
    case kTonesMenu:
        return tonesMenu;
    case kViewMenu:
        return viewMenu;
    default:
        return nullptr;
    }
}

void Q9Editor::onFileMenu(int index)
{
    if (!fileMenu)
        return;
    // Store As is handled even in store mode, because choosing it again is the way out.
    if (index == kStoreAsEntry) {
        setStoreMode(!organ.storeMode());
        return;
    }
    // In store mode every other file entry is refused, and its check mark is put back as it was.
    if (organ.storeMode()) {
        // The menu's own toggle is undone: nothing happened.
        fileMenu->checkEntry(index, !fileMenu->isCheckEntry(index));
        return;
    }
    if (index >= kFirstSetEntry) {
        const int id = organ.tonewheelIdAt(index - kFirstSetEntry);
        // An id of 0 means no set at that position, so nothing is loaded.
        if (id == 0)
            return;
        // The set is read aside and handed to the audio thread at a block
        // boundary; the keys it would cut are released first.
        organ.allNotesOff();
        frame->setCursor(kCursorWait);
        const bool loaded = organ.loadTonewheelSet(id);
        frame->setCursor(kCursorDefault);
        if (!loaded)
            PluginShowMessageBox("Could not load the tonewheel file!", "Orvex Q9", 0);
        // The checks are rebuilt from the organ's loaded position, so after a failed load the set
        // loaded before stays marked.
        updateTonewheelMenu();
        return;
    }
    // Entries 2, 5, 8 and 10 are separators and fall through to default.
    switch (index) {
    case 0:
        organ.storeProgram(vst.getProgram());
        break;
    case 3:
        organ.importSingle();
        break;
    case 4:
        organ.importAll();
        break;
    case 6:
        organ.exportSingle();
        break;
    case 7:
        organ.exportAll();
        break;
    case 9:
        organ.controllerDump();
        break;
    default:
        break;
    }
    // A host may close the editor while a chooser waits; the menu is gone
    // with it then.
    if (fileMenu)
        fileMenu->checkEntry(index, false);
}

void Q9Editor::onKeyboardMenu(int index)
{
    using Split = IOrganEditing::Split;
    // Waiting for one split key stops waiting for the other; a second choice
    // of the same entry stops waiting.
    auto awaitSplit = [this](Split split) {
        // Choosing an entry whose split is already waiting stops the wait; otherwise the wait
        // starts with its second argument true, unlike the Shift-letter shortcuts.
        if (organ.learningSplit(split))
            organ.stopLearningSplit(split);
        else
            organ.learnSplit(split, true);
    };
    if (index == 0) {
        organ.clearSplits();
    } else if (index == 1) {
        awaitSplit(Split::kLower);
    } else if (index == 2) {
        awaitSplit(Split::kPedal);
    } else if (index >= 4 && index <= 14 && index % 4 != 3) {
        // The groups run upper, lower, pedals, as the manuals are numbered.
        constexpr int kSteps[] = {12, 0, -12};
        // Each group has four entries, the last a separator: index 9 gives group (9-4)/4 = 1
        // (lower) and step kSteps[1] = 0; index 14 gives group 2 (pedals) and -12.
        organ.setTransposition((index - 4) / 4, kSteps[(index - 4) % 4]);
    } else {
        return;
    }
    // After any handled entry, notes are released, then the split marks on the manual, the split
    // entries and the transposition marks are redrawn. Unhandled indices return before this.
    organ.allNotesOff();
    showSplitKeys(organ.splitKey(Split::kPedal), organ.splitKey(Split::kLower));
    updateSplitMenu();
    updateTransposeChecks();
}

void Q9Editor::onTonesMenu(int index)
{
    // A negative index (no menu) changes nothing but still redraws the current mark.
    if (index >= 0)
        organ.setToneCount(kTones[index > 3 ? 3 : index]);
    updateTonesMenu();
}

void Q9Editor::updateTonewheelMenu()
{
    if (!fileMenu)
        return;
    // All set entries are unchecked first, so only the loaded set ends up checked.
    for (int i = kFirstSetEntry; i < fileMenu->getNbEntries(); ++i)
        fileMenu->checkEntry(i, false);
    fileMenu->checkEntry(kFirstSetEntry + organ.loadedTonewheelPosition(), true);
}

void Q9Editor::updateTonesMenu()
{
    if (tonesMenu)
        tonesMenu->setCurrent(organ.tonesMenuIndex(), false);
}

void Q9Editor::updateSplitMenu()
{
    if (!keyboardMenu)
        return;
    using Split = IOrganEditing::Split;
    // Entry 0 is checked first; showSplit clears it if either split has a key or is waiting for
    // one.
    keyboardMenu->checkEntry(0, true);
    auto showSplit = [&](int entry, int note, bool waiting, const char* named, const char* select) {
        // A note of 0 or less means that split has no key.
        const bool marked = note > 0 || waiting;
        // A set key shows the label followed by its note name; a pending wait shows the waiting
        // text; otherwise the select text is shown.
        replaceEntry(*keyboardMenu, entry,
            note > 0      ? named + noteName(note)
                : waiting ? "Waiting for key..."
                          : select,
            marked);
        if (marked)
            keyboardMenu->checkEntry(0, false);
    };
    showSplit(1, organ.splitKey(Split::kLower), organ.learningSplit(Split::kLower),
        "Upper Split: ", "Select Upper/Lower Split");
    showSplit(2, organ.splitKey(Split::kPedal), organ.learningSplit(Split::kPedal),
        "Lower Split: ", "Select Pedal/Lower Split");
}

void Q9Editor::updateTransposeChecks()
{
    if (!keyboardMenu)
        return;
    // The transposition groups start at entries 4, 8 and 12, in the order of kKeyboardEntries.
    checkTransposition(*keyboardMenu, 4, organ.transposition(IOrganEditing::kUpper));
    checkTransposition(*keyboardMenu, 8, organ.transposition(IOrganEditing::kLower));
    checkTransposition(*keyboardMenu, 12, organ.transposition(IOrganEditing::kPedals));
}

void Q9Editor::showSplitKeys(int pedalSplit, int upperSplit)
{
    // Only the upper manual carries the split markers.
    auto* upper = page ? dynamic_cast<Q9Manual*>(page->getManual(Q9Manual::kUpperManual)) : nullptr;
    if (upper) {
        // The previously remembered marks are cleared first, so a moved split leaves no old marker
        // behind.
        for (int marked : organ.splitMarks())
            if (marked > 0)
                upper->markKey(marked, false, kUnmarked);
        if (upperSplit > 0)
            upper->markKey(upperSplit, true, kUpperSplitColour);
        if (pedalSplit > 0)
            upper->markKey(pedalSplit, true, kPedalSplitColour);
    }
    // Remembered as {upper, pedal}; buildKeyboards reads them back in that order when a page is
    // rebuilt.
    organ.setSplitMarks({upperSplit, pedalSplit});
}

void Q9Editor::setStoreMode(bool on)
{
    // Turning store mode on updates the organ before the page and menus; turning it off updates
    // the organ after them.
    if (on)
        organ.setStoreMode(true);
    showStoreModeOnPage(on);
    if (fileMenu) {
        fileMenu->checkEntry(kStoreAsEntry, on);
        fileMenu->setImages(getBitmap(on ? EditorBitmap::kStoreMenu : EditorBitmap::kFileMenu));
    }
    if (!on)
        organ.setStoreMode(false);
    // The three other menus are enabled or disabled only when all of them exist.
    if (keyboardMenu && tonesMenu && viewMenu)
        for (OxVMenu* menu : {keyboardMenu, tonesMenu, viewMenu})
            menu->setMouseEnabled(!on);
}

void Q9Editor::showStoreModeOnPage(bool on)
{
    if (!page)
        return;
    for (int tag : {kProgramNumber, kBankAndKey})
        if (auto* field = dynamic_cast<Q9NumberEdit*>(page->getControl(tag)))
            field->setHighlight(on);
    if (auto* bank = dynamic_cast<CAnimKnob*>(page->getControl(IOrganEditing::kBankParameter))) {
        bank->setHandleBitmap(getBitmap(on ? EditorBitmap::kStoreBankKnob : EditorBitmap::kBankKnob));
        // The plug-in answers the bank as 0 to 9, so dividing by 9 puts it on the knob's 0 to 1
        // range; bank 3 gives about 0.333.
        bank->setValue(vst.getParameter(IOrganEditing::kBankParameter) / 9.0f);
        bank->setDirty();
    }
}

void Q9Editor::showRequestedState()
{
    // exchange(false) takes a page request once; a request posted after it is handled on the next
    // call.
    if (pageWanted.exchange(false))
        showPageOf(wantedPage.load());
    const int requests = organ.takeEditorRequests();
    // Store mode is shown as off only if the organ has actually left it by then.
    if ((requests & IOrganEditing::kStoreModeOver) && !organ.storeMode())
        setStoreMode(false);
    if (requests & IOrganEditing::kMenusStale) {
        showSplitKeys(organ.splitKey(IOrganEditing::Split::kPedal), organ.splitKey(IOrganEditing::Split::kLower));
        updateSplitMenu();
        updateTransposeChecks();
        updateTonesMenu();
        updateTonewheelMenu();
    }
}
