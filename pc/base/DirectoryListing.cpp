#include "DirectoryListing.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "PathSyntax.h"

bool ListDirectory(const TStr& folder, std::vector<TDirectoryEntry>& entries)
{
    entries.clear();
    DIR* directory = opendir(folder.Text());
    if (!directory) {
        return false;
    }
    while (dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        TStr path = JoinPath(folder, entry->d_name);
        struct stat own;
        struct stat target;
        if (lstat(path.Text(), &own) != 0 || stat(path.Text(), &target) != 0) {
            continue;
        }
        entries.push_back({entry->d_name, S_ISDIR(target.st_mode), S_ISLNK(own.st_mode)});
    }
    closedir(directory);
    std::sort(entries.begin(), entries.end(), [](const TDirectoryEntry& a, const TDirectoryEntry& b) {
        return std::strcmp(a.name.Text(), b.name.Text()) < 0;
    });
    return true;
}

TStr RealPath(const TStr& path)
{
    char resolved[PATH_MAX];
    return !path.IsEmpty() && realpath(path.Text(), resolved) ? TStr(resolved) : TStr();
}
