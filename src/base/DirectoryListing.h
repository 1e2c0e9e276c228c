#pragma once

#include <vector>

#include "TStr.h"

// One entry of a folder, with symbolic links followed.
struct TDirectoryEntry {
    TStr name;
    bool isFolder;
    bool isLink;
    // The file system it lies on.
    unsigned long long device;
};

// The regular files and folders of folder sorted by name, without "." and
// ".."; a FIFO, a device, a socket or a link that leads nowhere is no entry.
// Each entry read takes one from budget; none is read once it is 0. False
// when the folder cannot be read.
bool ListDirectory(const TStr& folder, std::vector<TDirectoryEntry>& entries, std::size_t& budget);

// The file system path lies on, through links; false when it does not exist.
bool DeviceOf(const TStr& path, unsigned long long& device);

// The absolute path with every link resolved; empty when it does not exist.
TStr RealPath(const TStr& path);
