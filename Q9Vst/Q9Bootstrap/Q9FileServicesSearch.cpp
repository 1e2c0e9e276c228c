#include <new>
#include <set>
#include <string>
#include <vector>

#include "IFileSearch.h"
#include "Q9FileServices.h"
#include "src/base/DirectoryListing.h"
#include "src/base/PathSyntax.h"

namespace {

// A folder such as "/" must not make the walk go through the whole file
// system at every start-up: it goes at most this deep below its start and
// reads at most this many folder entries in all.
constexpr std::size_t kMostLevels = 8;
constexpr std::size_t kMostEntries = 10000;

struct TLevel {
    TStr folder;
    std::vector<TDirectoryEntry> folders;
    std::vector<TDirectoryEntry> files;
    std::size_t nextFolder = 0;
    std::size_t nextFile = 0;
};

class TFileSearch : public TBase, public IFileSearch {
public:
    explicit TFileSearch(IFileName* start);

    bool Next(IFileName* out, int* isFolder) override;
    bool Next(IFileName* out) override;

private:
    bool Matches(const TDirectoryEntry& entry) const;
    bool Allowed(const TStr& folder, const TDirectoryEntry& entry) const;
    void Enter(const TStr& folder);
    static void Report(IFileName* out, const TStr& folder, const TDirectoryEntry& entry);

    TStr root_;
    unsigned long long device_ = 0;
    std::size_t entriesLeft_ = kMostEntries;
    TStr extension_;
    TStr pendingFolder_;
    bool fresh_ = true;
    std::vector<TLevel> levels_;
    // Real paths of the folders walked so far.
    std::set<std::string> walked_;
};

TFileSearch::TFileSearch(IFileName* start)
{
    start->GetDirectory(pendingFolder_);
    root_ = RealPath(pendingFolder_);
    if (!DeviceOf(root_, device_)) {
        root_ = TStr();
    }
    walked_.insert(root_.Text());
    extension_ = PluginFileTypes().Extension(start->GetType());
}

bool TFileSearch::Matches(const TDirectoryEntry& entry) const
{
    int dot = entry.name.FindChar('.', 0);
    if (dot < 0) {
        return extension_.IsEmpty();
    }
    TStr extension = entry.name.Substring(dot + 1, TStr::kRest);
    extension.ToLower();
    return !extension_.IsEmpty() && extension == extension_;
}

// The walk stays on the starting folder's file system (not into /proc or a
// mounted share) and follows links only within the starting folder's tree.
bool TFileSearch::Allowed(const TStr& folder, const TDirectoryEntry& entry) const
{
    if (entry.device != device_) {
        return false;
    }
    if (!entry.isLink) {
        return true;
    }
    TStr target = RealPath(JoinPath(folder, entry.name));
    TStr inside = root_ == TStr("/") ? root_ : root_ + "/";
    return !target.IsEmpty() && (target == root_ || target.Substring(0, inside.Length()) == inside);
}

// A folder that cannot be read still gets its level, so that its end is
// answered like any other.
void TFileSearch::Enter(const TStr& folder)
{
    std::vector<TDirectoryEntry> entries;
    if (!root_.IsEmpty()) {
        ListDirectory(folder, entries, entriesLeft_);
    }
    TLevel level;
    level.folder = folder;
    for (const TDirectoryEntry& entry : entries) {
        if (!Allowed(folder, entry)) {
            continue;
        }
        if (entry.isFolder) {
            level.folders.push_back(entry);
        } else if (Matches(entry)) {
            level.files.push_back(entry);
        }
    }
    levels_.push_back(std::move(level));
}

// A file keeps its name as found ("X.TWS"), so that it is the one opened.
void TFileSearch::Report(IFileName* out, const TStr& folder, const TDirectoryEntry& entry)
{
    out->SetFullPath(entry.name);
    out->SetDirectory(folder);
}

bool TFileSearch::Next(IFileName* out, int* isFolder)
{
    if (fresh_) {
        fresh_ = false;
        Enter(pendingFolder_);
    }
    if (levels_.empty()) {
        return false;
    }
    TLevel& level = levels_.back();
    while (level.nextFolder < level.folders.size()) {
        const TDirectoryEntry& folder = level.folders[level.nextFolder++];
        TStr path = JoinPath(level.folder, folder.name);
        if (levels_.size() > kMostLevels || !walked_.insert(RealPath(path).Text()).second) {
            continue;
        }
        *isFolder = 1;
        Report(out, TStr(), folder);
        pendingFolder_ = path;
        fresh_ = true;
        return true;
    }
    if (level.nextFile < level.files.size()) {
        *isFolder = 0;
        Report(out, level.folder, level.files[level.nextFile++]);
        return true;
    }
    levels_.pop_back();
    return false;
}

bool TFileSearch::Next(IFileName* out)
{
    int isFolder = 0;
    return Next(out, &isFolder);
}

}  // namespace

IFileSearch* IFileSearch::New(IFileName* start)
{
    return new (std::nothrow) TFileSearch(start);
}
