/*
 * Keeps the current program, bank and preset numbers and the state flags, and recalls and stores
 * programs. Programs are grouped in banks of 12 presets, with program = bank * 12 + preset, so
 * program 27 is bank 2, preset 3. selectBank and selectPreset work out a program number, send a
 * program change out and call selectProgram. selectProgram copies the recalled parameters into the
 * live ones and refreshes the editor fields, and storeProgram copies the edit buffer into a slot.
 * Every number and flag here is a relaxed atomic.
 */
#include "Q9.h"

#include <algorithm>
#include <cstring>

#include "Q9DisplayTags.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"

namespace {

constexpr int kPresetsPerBank = 12;
constexpr int kLastBank = Q9::kProgramCount / kPresetsPerBank - 1;
constexpr auto kRelaxed = std::memory_order_relaxed;

using namespace q9param;

// What a recall carries over: the upper drawbars and every setting from the
// upper vibrato switch on. The pedal and lower drawbars, rotor speed,
// expression and the lower vibrato switch stay as the player has them.

bool recalled(int index)
{
    return (index >= kUpperDrawbars && index < kRotorSpeed) || index >= kUpperVibrato;
}

}  // namespace

VstInt32 Q9::getProgram()
{
    return std::atomic_ref<VstInt32>(curProgram).load(kRelaxed);
}

void Q9::setCurrentProgram(VstInt32 program)
{
    std::atomic_ref<VstInt32>(curProgram).store(program, kRelaxed);
}

void Q9::setProgram(VstInt32 program)
{
    selectProgram(program, true);
}

void Q9::selectProgram(int program, bool onlyIfChanged)
{
    // Out-of-range numbers are clamped, not refused: -3 becomes 0, and 500 becomes the last
    // program.
    program = std::clamp(program, 0, kProgramCount - 1);
    // The host's setProgram passes onlyIfChanged, so a repeat of the current program is skipped;
    // the internal callers pass false to force the recall.
    if (!programs || (onlyIfChanged && program == getProgram()))
        return;
    // A host of that name asks for program 0 right after restoring the chunk,
    // which would throw away the edit buffer the chunk brought back.
    if (std::strcmp(hostProduct, "Cubase VST") == 0 && testStateFlag(kIgnoreProgramZero)) {
        // The flag is cleared at its first check, so only the first request after it is set can be
        // ignored, and only if that request is for program 0.
        clearStateFlag(kIgnoreProgramZero);
        if (program == 0)
            return;
    }
    setCurrentProgram(program);
    // For program 27 this stores bank 2, preset 3, and marks preset key 3.
    currentBank.store(program / kPresetsPerBank, kRelaxed);
    currentPreset.store(program % kPresetsPerBank, kRelaxed);
    markedPreset.store(program % kPresetsPerBank, kRelaxed);
    const Q9Program& chosen = programs[program];
    char name[Q9Program::kNameLength + 1];
    chosen.getName(name);
    programs[Q9Program::kEditBuffer].setName(name);
    for (int i = 0; i < kParameterCount; ++i)
        if (recalled(i))
            setParameter(i, chosen.value(i));
    requestDisplayUpdate();
    // The program fields, the name and the bank knob.
    editorSetParameter(DisplayTag::kBankAndKey, static_cast<float>(program));
    editorSetParameter(DisplayTag::kProgramNumber, static_cast<float>(program));
    editorSetParameter(DisplayTag::kName, 0.0f);
    editorSetParameter(kBankParameter, static_cast<float>(program / kPresetsPerBank));
    keyDisplay.showRow(Q9KeyMailbox::kUpperRow);
}

void Q9::selectBank(int bank)
{
    bank = std::clamp(bank, 0, kLastBank);
    // The preset number is kept: from bank 2 preset 3, moving to bank 5 gives program 63.
    const int program = bank * kPresetsPerBank + currentPreset.load(kRelaxed);
    currentBank.store(bank, kRelaxed);
    // In store mode only the bank changes, so the next preset press stores into the newly chosen
    // bank.
    if (testStateFlag(kStoreMode) || program == getProgram())
        return;
    // A program change on channel 1 (status 0xC0) is queued out before the recall.
    queueMidiOut(0xC0, program, 0);
    selectProgram(program, false);
}

void Q9::selectPreset(int preset)
{
    preset = std::clamp(preset, 0, kPresetsPerBank - 1);
    const int program = currentBank.load(kRelaxed) * kPresetsPerBank + preset;
    currentPreset.store(preset, kRelaxed);
    // In store mode the edit buffer is stored into the chosen slot first; that slot is then
    // recalled only if it is not already current.
    if (testStateFlag(kStoreMode))
        storeProgram(program);
    if (program == getProgram())
        return;
    queueMidiOut(0xC0, program, 0);
    selectProgram(program, false);
}

void Q9::storeProgram(int program)
{
    if (!programs || program < 0 || program >= kProgramCount)
        return;
    // The assignment copies all values and the name into the slot; the edit buffer itself stays as
    // it was.
    programs[program] = programs[Q9Program::kEditBuffer];
    clearStateFlag(kStoreMode);
    requestEditorRefresh(kStoreModeOver);
}

void Q9::markPresetKey(int number, int mode)
{
    // With mode 0, number is a program and its preset is marked (27 marks 3); any other mode takes
    // number as a preset in the current bank. The lower key row is shown only when the resulting
    // program exists.
    const int key = mode == 0 ? number % kPresetsPerBank : number;
    markedPreset.store(key, kRelaxed);
    const int program = mode == 0 ? number : currentBank.load(kRelaxed) * kPresetsPerBank + number;
    if (program >= 0 && program < kProgramCount)
        keyDisplay.showRow(Q9KeyMailbox::kLowerRow);
}

bool Q9::testStateFlag(int mask) const
{
    return (stateFlags.load(kRelaxed) & mask) != 0;
}

void Q9::setStateFlag(int mask)
{
    stateFlags.fetch_or(mask, kRelaxed);
}

void Q9::clearStateFlag(int mask)
{
    stateFlags.fetch_and(~mask, kRelaxed);
}

void Q9::clearStateFlags()
{
    stateFlags.store(0, kRelaxed);
}

const Q9Program* Q9::currentProgramRecord()
{
    const VstInt32 current = getProgram();
    // Returns null when there are no records, or when the current number lies outside
    // 0..kProgramCount-1.
    if (!programs || current < 0 || current >= kProgramCount)
        return nullptr;
    return &programs[current];
}
