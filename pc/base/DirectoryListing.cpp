/*
 * Lists a directory's entries through POSIX calls, reports the device that a path lives on, and
 * resolves a path to its canonical absolute form.
 */
#include "src/base/DirectoryListing.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "src/base/PathSyntax.h"

bool ListDirectory(const TStr& folder, std::vector<TDirectoryEntry>& entries, std::size_t& budget)
{
    // The list is cleared even when the directory can't be opened, which is the only case that
    // returns false.
    entries.clear();
    DIR* directory = opendir(folder.Text());
    if (!directory) {
        return false;
    }
    while (budget > 0) {
        dirent* entry = readdir(directory);
        if (!entry) {
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        // Each entry read costs one unit of the caller's shared budget, including entries skipped
        // below; at 0 the listing stops early but still returns true with what it has.
        --budget;
        TStr path = JoinPath(folder, entry->d_name);
        struct stat own;
        struct stat target;
        // stat follows links and lstat does not. A broken link fails stat and is skipped, and only
        // entries whose target is a directory or regular file are kept, with the link flag taken
        // from lstat and the device taken from the target.
        if (lstat(path.Text(), &own) != 0 || stat(path.Text(), &target) != 0 ||
            !(S_ISDIR(target.st_mode) || S_ISREG(target.st_mode))) {
            continue;
        }
        entries.push_back({entry->d_name, S_ISDIR(target.st_mode), S_ISLNK(own.st_mode), target.st_dev});
    }
    closedir(directory);
    // Sorted by the byte order of the names.
    std::sort(entries.begin(), entries.end(), [](const TDirectoryEntry& a, const TDirectoryEntry& b) {
        return std::strcmp(a.name.Text(), b.name.Text()) < 0;
    });
    return true;
}

bool DeviceOf(const TStr& path, unsigned long long& device)
{
    struct stat info;
    // Follows links, so the device reported is that of the target.
    if (stat(path.Text(), &info) != 0) {
        return false;
    }
    device = info.st_dev;
    return true;
}

TStr RealPath(const TStr& path)
{
    char resolved[PATH_MAX];
    // An empty path, or a path that fails to resolve, gives an empty string.
    return !path.IsEmpty() && realpath(path.Text(), resolved) ? TStr(resolved) : TStr();
}
