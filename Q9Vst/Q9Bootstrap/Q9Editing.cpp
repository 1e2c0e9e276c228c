// The editor's side of the organ: what its menus, fields and keyboards ask
// for, on the editor's thread, while the audio thread plays.
#include "Q9.h"

#include "Q9Program.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"
#include "SharedField.h"
#include "platform/dialogs/FileDialog.h"

#include <cstdint>

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// Member pointers to one split's key and learning fields, letting each split method below serve
// both splits with one body.
struct SplitFields {
    std::int32_t Q9AudioData::*key;
    std::int32_t Q9AudioData::*learning;
};

constexpr SplitFields fieldsOf(IOrganEditing::Split split)
{
    return split == IOrganEditing::Split::kLower
        ? SplitFields {&Q9AudioData::lowerSplit, &Q9AudioData::learnLowerSplit}
        : SplitFields {&Q9AudioData::pedalSplit, &Q9AudioData::learnPedalSplit};
}

// Kept to two splits: kLower gives kPedal, and anything else gives kLower.
constexpr IOrganEditing::Split otherSplit(IOrganEditing::Split split)
{
    return split == IOrganEditing::Split::kLower ? IOrganEditing::Split::kPedal : IOrganEditing::Split::kLower;
}

}  // namespace

int Q9::selectedPresetKey() const
{
    return currentPreset.load(kRelaxed);
}

int Q9::markedPresetKey() const
{
    return markedPreset.load(kRelaxed);
}

// Empty when no program record is current.
std::optional<float> Q9::storedValue(int index)
{
    const Q9Program* record = currentProgramRecord();
    if (!record)
        return std::nullopt;
    return record->value(index);
}

bool Q9::storeMode() const
{
    return testStateFlag(kStoreMode);
}

void Q9::setStoreMode(bool on)
{
    if (on)
        setStateFlag(kStoreMode);
    else
        clearStateFlag(kStoreMode);
}

Q9KeyMailbox& Q9::keyMailbox()
{
    return keyDisplay;
}

int Q9::splitKey(Split split) const
{
    return shared((*audioData).*fieldsOf(split).key);
}

bool Q9::learningSplit(Split split) const
{
    return shared((*audioData).*fieldsOf(split).learning) != 0;
}

// Resets the key and learning flag of both splits to 0, ending any learning.
void Q9::clearSplits()
{
    for (Split split : {Split::kPedal, Split::kLower}) {
        setShared((*audioData).*fieldsOf(split).key, 0);
        setShared((*audioData).*fieldsOf(split).learning, 0);
    }
}

// The old key is cleared before learning starts; with stopOther set, the other split stops
// learning, so only this one takes the next key.
void Q9::learnSplit(Split split, bool stopOther)
{
    setShared((*audioData).*fieldsOf(split).key, 0);
    setShared((*audioData).*fieldsOf(split).learning, 1);
    if (stopOther)
        stopLearningSplit(otherSplit(split));
}

void Q9::stopLearningSplit(Split split)
{
    setShared((*audioData).*fieldsOf(split).learning, 0);
}

// Marks the mix dirty after the count changes, as setChunk does after restoring maxTones.
void Q9::setToneCount(int tones)
{
    setShared(audioData->maxTones, tones);
    audioData->markMixDirty();
}

std::array<int, 2> Q9::splitMarks() const
{
    return splitKeyMarks;
}

void Q9::setSplitMarks(std::array<int, 2> marks)
{
    splitKeyMarks = marks;
}

IOrganEditing::Displays Q9::displays() const
{
    return {audioData->displayHorn.load(kRelaxed), audioData->displayDrum.load(kRelaxed),
        audioData->displayDrive.load(kRelaxed)};
}

const char* Q9::tonewheelName(int position) const
{
    const auto found = tonewheelSets.find(tonewheelIdAt(position));
    // Positions that map to no known set yield an empty name rather than null.
    return found == tonewheelSets.end() ? "" : found->second.name.Text();
}

int Q9::loadedTonewheelPosition() const
{
    return tonewheelMenuIndex(getTonewheelSetId());
}

bool Q9::loadTonewheelSet(int id)
{
    // Any nonzero engine result counts as loaded here.
    return audioData->loadTonewheelSet(id) != 0;
}

void Q9::setEditorWindow(void* parent)
{
    // The organ's message boxes belong to its open editor's window (hosts
    // give its X window), and to none once the last one opened closes.
    const auto window = [](void* handle) {
        return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle));
    };
    // A closing editor releases ownership only if it still owns the messages, so another organ's
    // editor opened later keeps them.
    if (parent)
        SetMessageOwner(window(parent));
    else if (editorParent && CurrentMessageOwner() == window(editorParent))
        SetMessageOwner(0);
    editorParent = parent;
}

void Q9::setEditorPage(OxVView* page)
{
    // This release store pairs with the acquire load in requestDisplayUpdate, which posts display
    // requests only while no page is set.
    shownPage.store(page, std::memory_order_release);
}

int Q9::takeEditorRequests()
{
    // Takes all pending requests and clears them in one atomic step, so each request is returned
    // to one caller only.
    return editorRequests.exchange(0, std::memory_order_acquire);
}
