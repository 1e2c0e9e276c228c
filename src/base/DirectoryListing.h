#pragma once

#include <vector>

#include "TStr.h"

// One entry of a folder, with symbolic links followed.
struct TDirectoryEntry {
    TStr name;
    bool isFolder;
    bool isLink;
};

// The entries of folder sorted by name, without "." and ".." and without
// links that lead nowhere; false when the folder cannot be read.
bool ListDirectory(const TStr& folder, std::vector<TDirectoryEntry>& entries);

// The absolute path with every link resolved; empty when it does not exist.
TStr RealPath(const TStr& path);
