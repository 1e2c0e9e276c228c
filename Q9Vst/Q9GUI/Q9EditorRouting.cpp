// How control moves reach the instrument, and how the instrument's changes
// reach the page.
#include "Q9Editor.h"

#include "OxVMidiControl.h"
#include "OxVView.h"
#include "Q9Edit.h"
#include "Q9Program.h"

#include <bit>

namespace {

constexpr int kLastParameterTag = 53;
constexpr int kBankTag = 55;
constexpr int kVibratoModeTag = 56;
constexpr int kProgramNumberTag = 60;
constexpr int kBankAndKeyTag = 61;
constexpr int kNameTag = 62;

}  // namespace

void Q9Editor::setParameter(int index, float value)
{
    if (index < 0 || index >= kMailboxTags)
        return;
    if (index == kProgramNumberTag || index == kBankAndKeyTag)
        notedPrograms[index - kProgramNumberTag].store(value, std::memory_order_relaxed);
    notedTags.fetch_or(std::uint64_t {1} << index, std::memory_order_release);
    postUpdate();
}

void Q9Editor::showNotedParameters()
{
    std::uint64_t tags = notedTags.exchange(0, std::memory_order_acquire);
    if (!tags || !page)
        return;
    while (tags) {
        const int tag = std::countr_zero(tags);
        tags &= tags - 1;
        if (tag <= kVibratoModeTag)
            page->update(tag, q9.getParameter(tag));
        else if (tag == kProgramNumberTag || tag == kBankAndKeyTag)
            page->update(tag, notedPrograms[tag - kProgramNumberTag].load(std::memory_order_relaxed));
        else if (tag == kNameTag)
            page->update(tag, 0.0f);
    }
}

void Q9Editor::valueChanged(CDrawContext* context, CControl* control)
{
    const int tag = control->getTag();
    const float value = control->getValue();
    if (tag >= 0 && tag <= kLastParameterTag) {
        q9.setParameterAutomated(tag, value);
        if (const auto* midi = dynamic_cast<OxVMidiControl*>(control))
            q9.queueMidiOut(0xB0, midi->midiController, static_cast<int>(value * 127));
    } else if (tag == kBankTag) {
        q9.selectBank(static_cast<int>(value * 9));
    } else if (tag == kVibratoModeTag) {
        q9.setParameterAutomated(tag, value);
    }
}

void Q9Editor::restoreFromProgram(CControl* control, CDrawContext* context)
{
    const int tag = control->getTag();
    const Q9Program* record = q9.currentProgramRecord();
    if (tag < 0 || tag > kLastParameterTag || !record)
        return;
    const float stored = record->value(tag);
    control->setDefaultValue(stored);
    control->setValue(stored);
    control->notifyIfChanged(context);
}
