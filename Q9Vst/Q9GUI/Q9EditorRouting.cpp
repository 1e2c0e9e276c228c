// How control moves reach the instrument, and how the instrument's changes
// reach the page.
#include "Q9Editor.h"

#include "EditorTags.h"
#include "OxVMenu.h"
#include "Q9Vst/OxV/OxVMidiControl.h"
#include "Q9Vst/OxV/OxVView.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vstgui/CTextEdit.h"

#include <bit>
#include <string>

using namespace EditorTag;

void Q9Editor::setParameter(int index, float value)
{
    // Tags at or beyond kMailboxTags are dropped, which keeps the shift below within the mask.
    if (index < 0 || index >= kMailboxTags)
        return;
    if (index == kProgramNumber || index == kBankAndKey)
        notedPrograms[index - kProgramNumber].store(value, std::memory_order_relaxed);
    notedTags.fetch_or(std::uint64_t {1} << index, std::memory_order_release);
    postUpdate();
}

void Q9Editor::showNotedParameters()
{
    // All pending bits are taken at once; a bit set after this waits for the next call.
    std::uint64_t tags = notedTags.exchange(0, std::memory_order_acquire);
    if (!tags || !page)
        return;
    while (tags) {
        // countr_zero finds the lowest pending tag and tags &= tags - 1 clears it: 0b10100 yields
        // tag 2 and leaves 0b10000.
        const int tag = std::countr_zero(tags);
        tags &= tags - 1;
        // These tags are read back from the plug-in rather than from the note, so several changes
        // before one call show only the latest value.
        if (tag <= IOrganEditing::kVibratoModeParameter)
            page->update(tag, vst.getParameter(tag));
        else if (tag == kProgramNumber || tag == kBankAndKey)
            page->update(tag, notedPrograms[tag - kProgramNumber].load(std::memory_order_relaxed));
        else if (tag == kName)
            page->update(tag, 0.0f);
    }
}

void Q9Editor::valueChanged(CDrawContext* context, CControl* control)
{
    const int tag = control->getTag();
    const float value = control->getValue();
    if (tag >= 0 && tag <= kLastParameter) {
        // Tags up to kLastParameter go to the host as automation; a MIDI-capable control also
        // sends a controller message scaled to 0 to 127, so 0.5 sends 63.
        vst.setParameterAutomated(tag, value);
        if (const auto* midi = dynamic_cast<OxVMidiControl*>(control))
            organ.queueMidiOut(0xB0, midi->midiController, static_cast<int>(value * 127));
    } else if (tag == IOrganEditing::kBankParameter) {
        // The knob's 0 to 1 maps to banks 0 to 9 by truncation: 0.55 selects bank 4.
        organ.selectBank(static_cast<int>(value * 9));
    } else if (tag == IOrganEditing::kVibratoModeParameter) {
        vst.setParameterAutomated(tag, value);
    } else if (tag == kName) {
        // The edit box has given the keyboard back already.
        if (const auto* field = dynamic_cast<CTextEdit*>(control)) {
            std::string name = field->getText();
            vst.setProgramName(name.data());
            vst.updateDisplay();
        }
    } else if (tag == kProgramPopup) {
        const int program = static_cast<int>(value);
        organ.selectProgram(program, false);
        // The popup's choice is also sent out as a program change with that program number.
        organ.queueMidiOut(0xC0, program, 0);
    } else if (tag == kFileMenu) {
        onFileMenu(fileMenu ? fileMenu->getCurrentIndex() : -1);
    } else if (tag == kKeyboardMenu) {
        onKeyboardMenu(keyboardMenu ? keyboardMenu->getCurrentIndex() : -1);
    } else if (tag == kTonesMenu) {
        onTonesMenu(tonesMenu ? tonesMenu->getCurrentIndex() : -1);
    } else if (tag == kViewMenu) {
        const int index = viewMenu ? viewMenu->getCurrentIndex() : viewIndex.load();
        // Any index past the control page opens the about screen instead of switching pages.
        if (index > kControlPage)
            showAbout(true);
        else if (index != viewIndex)
            switchView(index);
    } else if (tag == kAbout) {
        // When the about screen reports, the view menu's mark is set back to the page actually
        // shown.
        if (viewMenu)
            viewMenu->setCurrent(viewIndex);
    } else if (tag == kViewToggle) {
        switchView(viewIndex == kKeyboardPage ? kControlPage : kKeyboardPage);
    }
}

void Q9Editor::restoreFromProgram(CControl* control, CDrawContext* context)
{
    const int tag = control->getTag();
    // Only plug-in parameters can be restored; other controls are left alone.
    if (tag < 0 || tag > kLastParameter)
        return;
    const std::optional<float> stored = organ.storedValue(tag);
    if (!stored)
        return;
    // The stored value also becomes the control's default value.
    control->setDefaultValue(*stored);
    control->setValue(*stored);
    // What the plug-in holds tells whether this changes anything, not what
    // the control last drew: a host's move that reached the control in the
    // idle that handles the click is not drawn yet.
    if (vst.getParameter(tag) != *stored)
        valueChanged(context, control);
}
