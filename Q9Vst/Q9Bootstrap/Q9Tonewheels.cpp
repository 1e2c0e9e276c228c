/*
 * Builds the catalogue of tonewheel sets and answers lookups on it. findTonewheelFolder picks the
 * folder from the registry or beside the library. findTonewheelSets scans it, falls back to the
 * library folder, and reports damaged files. When nothing is found, it asks the user to locate a
 * file and records that folder. scanTonewheelSets keeps playable sets by id and numbers their menu
 * positions in map order. loadFirstTonewheelSet then gives the engine a set, and the lookups map
 * between ids and menu positions.
 */
#include "Q9.h"

#include "IFileSearch.h"
#include "Q9LocatedFolder.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"
#include "Q9Vst/Q9Audio/TonewheelFile.h"
#include "src/base/MessageBox.h"
#include "src/base/Registry.h"
#include "src/module/ModulePath.h"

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

TStr besideTheLibrary()
{
    return TStr(ModuleFolder().c_str()) + "/" + "Q9 TonewheelSets";
}

TStr listed(const std::vector<TStr>& files)
{
    TStr list;
    // Joins the names with ", ", as in a, b, c; an empty vector gives an empty string.
    for (const TStr& file : files)
        list += list.IsEmpty() ? file : TStr(", ") + file;
    return list;
}

}  // namespace

void Q9::findTonewheelFolder()
{
    tonewheelFolder.Reset(IFileName::FromBase(IFileName::New()));
    TStr folder = ReadRegistryString("TonewheelDir", "");
    if (folder.IsEmpty())
        folder = besideTheLibrary();
    tonewheelFolder->SetDirectory(folder);
    tonewheelFolder->SetType(kSetFileType);
}

std::vector<TStr> Q9::scanTonewheelSets(IFileName* folder)
{
    std::vector<TStr> damaged;
    EPtr<IFileSearch> search(IFileSearch::New(folder));
    EPtr<IFileName> entry;
    if (!search.Get() || !entry.Get())
        return damaged;
    // +1 for every folder entered, -1 for every folder's end: the walk is done
    // when the end of the starting folder takes the count below 0.
    int depth = 0;
    TStr name;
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
                // A later file with the same id replaces the earlier one. A file of another kind
                // with the right magic is skipped without being listed as damaged.
                if (found.kind == kPlayableKind && found.playable && !reservedId(found.setId))
                    tonewheelSets[found.setId] = found;
                else if (found.magic != TonewheelFile::kMagic || (found.kind == kPlayableKind && !found.playable))
                    damaged.push_back(entry->GetName(name, 1));
            } catch (int) {
                // An unreadable file is left out; the others still count.
                damaged.push_back(entry->GetName(name, 1));
            }
    }
    // The set menu has room for the lowest ids only.
    while (int(tonewheelSets.size()) > kSetMenuPositions)
        tonewheelSets.erase(std::prev(tonewheelSets.end()));
    // Positions past the kept sets hold 0, the reserved empty id. Each kept set's menuPosition
    // matches its slot in setIdsByMenuPosition.
    setIdsByMenuPosition.fill(0);
    int position = 0;
    for (auto& [id, info] : tonewheelSets) {
        setIdsByMenuPosition[position] = id;
        info.menuPosition = position++;
    }
    return damaged;
}

void Q9::findTonewheelSets()
{
    std::vector<TStr> damaged = scanTonewheelSets(tonewheelFolder.Get());
    // A folder in the settings that was moved, emptied or garbled must not
    // leave the organ without sets while ours lie beside the library.
    if (tonewheelSets.empty() && !ReadRegistryString("TonewheelDir", "").IsEmpty()) {
        // tonewheelSets is not cleared by a scan, so this second scan adds to the map. That map is
        // empty here. The registry entry is left as it was.
        tonewheelFolder->SetDirectory(besideTheLibrary());
        const std::vector<TStr> alsoDamaged = scanTonewheelSets(tonewheelFolder.Get());
        damaged.insert(damaged.end(), alsoDamaged.begin(), alsoDamaged.end());
    }
    if (!tonewheelSets.empty()) {
        if (!damaged.empty()) {
            TMessage skipped("These tonewheel files are damaged and are left out: $1");
            skipped.SetArg(1, listed(damaged));
            ShowMessage(skipped, kPlainBox);
        }
        return;
    }
    const TStr locate("\nWithout any the Q9 can't work properly! \nPlease locate now a tonewheel file. ");
    TMessage none(damaged.empty() ? TStr("Can't find any tonewheel file! ") + locate
                                  : TStr("Every tonewheel file found is damaged: $1") + locate);
    none.SetArg(1, listed(damaged));
    ShowMessage(none, kPlainBox);
    EPtr<IFileName> located;
    if (!located.Get())
        return;
    located->SetDirectoryFrom(IFileName::ProgramPath());
    if (!located->OpenDialog("Please Locate a tonewheel file !", nullptr, kLocateFilter, nullptr))
        return;
    // An empty folder result leaves tonewheelFolder and the map unchanged, which leads to the
    // still-none message below.
    const TStr folder = locatedFolder(located.Get());
    if (!folder.IsEmpty()) {
        tonewheelFolder->SetDirectory(folder);
        scanTonewheelSets(tonewheelFolder.Get());
    }
    if (tonewheelSets.empty()) {
        TMessage stillNone("Could still not find any tonewheel files!\nPlease install the Q9 again! ");
        ShowMessage(stillNone, kPlainBox);
        return;
    }
    // Written only when the located folder produced sets, so the next start scans that folder
    // first.
    WriteRegistryString("TonewheelDir", folder);
}

bool Q9::loadFirstTonewheelSet()
{
    // An empty catalogue, missing audio data or a failed load of the map's first set marks startup
    // as failed on this thread.
    if (tonewheelSets.empty() || !audioData || audioData->loadTonewheelSet(tonewheelSets.begin()->first) <= 0) {
        q9StartupFailed = true;
        return false;
    }
    return true;
}

int Q9::tonewheelMenuIndex(int id) const
{
    const auto found = tonewheelSets.find(id);
    // Unknown ids fall back to menu position 0.
    return found == tonewheelSets.end() ? 0 : found->second.menuPosition;
}

int Q9::tonewheelIdAt(int position) const
{
    // Out-of-range positions give 0, the reserved empty id.
    return position >= 0 && position < kSetMenuPositions ? setIdsByMenuPosition[position] : 0;
}

int Q9::tonesMenuIndex() const
{
    // The values of maxTones in menu order. For example, 50 gives index 2, and any value not
    // listed shows as index 0.
    constexpr int kTones[] = {91, 75, 50, 25};
    if (!audioData)
        return 0;
    const auto found = std::find(std::begin(kTones), std::end(kTones), audioData->maxTones);
    return found == std::end(kTones) ? 0 : int(found - std::begin(kTones));
}
