#include "Q9.h"

#include "IFileSearch.h"
#include "MessageBox.h"
#include "ModulePath.h"
#include "Q9AudioData.h"
#include "Registry.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kSetFileType = 13;  // "tws"
constexpr int kLocateFilter = 16;  // "*.tws;*.twc"
constexpr int kPlainBox = 6;  // OK, no icon
constexpr int32_t kPlayableKind = 2;
constexpr int kReservedIds[] = {0, Q9::kNoTonewheelSet};  // an empty menu position, no set

bool reservedId(int id)
{
    return std::find(std::begin(kReservedIds), std::end(kReservedIds), id) != std::end(kReservedIds);
}

}  // namespace

void Q9::findTonewheelFolder()
{
    tonewheelFolder.Reset(IFileName::FromBase(IFileName::New()));
    TStr folder = ReadRegistryString("TonewheelDir", "");
    if (folder.IsEmpty())
        folder = TStr(ModuleFolder().c_str()) + "/" + "Q9 TonewheelSets";
    tonewheelFolder->SetDirectory(folder);
    tonewheelFolder->SetType(kSetFileType);
}

void Q9::scanTonewheelSets(IFileName* folder)
{
    EPtr<IFileSearch> search(IFileSearch::New(folder));
    EPtr<IFileName> entry;
    if (!search.Get() || !entry.Get())
        return;
    // +1 for every folder entered, -1 for every folder's end: the walk is done
    // when the end of the starting folder takes the count below 0.
    int depth = 0;
    for (bool more = true; more || depth >= 0;) {
        int isFolder = 0;
        more = search->Next(entry.Get(), &isFolder);
        if (!more)
            --depth;
        else if (isFolder)
            ++depth;
        else
            try {
                TonewheelInfo found(entry.Get());
                if (found.kind == kPlayableKind && found.playable && !reservedId(found.setId))
                    tonewheelSets[found.setId] = found;
            } catch (int) {
                // An unreadable file is left out; the others still count.
            }
    }
    // The set menu has room for the lowest ids only.
    while (int(tonewheelSets.size()) > kSetMenuPositions)
        tonewheelSets.erase(std::prev(tonewheelSets.end()));
    setIdsByMenuPosition.fill(0);
    int position = 0;
    for (auto& [id, info] : tonewheelSets) {
        setIdsByMenuPosition[position] = id;
        info.menuPosition = position++;
    }
}

void Q9::findTonewheelSets()
{
    scanTonewheelSets(tonewheelFolder.Get());
    if (!tonewheelSets.empty())
        return;
    TMessage none(TStr("Can't find any tonewheel file! ") +
        "\nWithout any the Q9 can't work properly! \nPlease locate now a tonewheel file. ");
    ShowMessage(none, kPlainBox);
    EPtr<IFileName> located;
    if (!located.Get())
        return;
    located->SetDirectoryFrom(IFileName::ProgramPath());
    if (!located->OpenDialog("Please Locate a tonewheel file !", nullptr, kLocateFilter, nullptr))
        return;
    tonewheelFolder->SetDirectoryFrom(located.Get());
    scanTonewheelSets(tonewheelFolder.Get());
    if (tonewheelSets.empty()) {
        TMessage stillNone("Could still not find any tonewheel files!\nPlease install the Q9 again! ");
        ShowMessage(stillNone, kPlainBox);
        return;
    }
    TStr folder;
    WriteRegistryString("TonewheelDir", tonewheelFolder->GetDirectory(folder));
}

bool Q9::loadFirstTonewheelSet()
{
    if (tonewheelSets.empty() || !audioData || audioData->loadTonewheelSet(tonewheelSets.begin()->first) <= 0) {
        startupFailed = true;
        return false;
    }
    return true;
}

int Q9::tonewheelMenuIndex(int id) const
{
    const auto found = tonewheelSets.find(id);
    return found == tonewheelSets.end() ? 0 : found->second.menuPosition;
}

int Q9::tonewheelIdAt(int position) const
{
    return position >= 0 && position < kSetMenuPositions ? setIdsByMenuPosition[position] : 0;
}

int Q9::tonesMenuIndex() const
{
    constexpr int kTones[] = {91, 75, 50, 25};
    if (!audioData)
        return 0;
    const auto found = std::find(std::begin(kTones), std::end(kTones), audioData->maxTones);
    return found == std::end(kTones) ? 0 : int(found - std::begin(kTones));
}
