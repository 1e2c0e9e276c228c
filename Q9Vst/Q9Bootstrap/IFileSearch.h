#pragma once

#include "src/base/IBase.h"
#include "src/base/IFileName.h"

// A depth-first walk through a folder and all its sub-folders for the files
// of one type. Each folder reports its sub-folders first (each followed at
// once by its own contents), then its matching files, then answers false
// once for its end. For a tree A with sub-folder B the calls give: B
// (folder), B's files, false, A's files, false. A caller that counts +1 per
// folder and -1 per false knows the walk is done when the count drops
// below 0.
//
// Extensions match without regard to case; a file is reported with its
// name as found. Only regular files and folders are reported. A symbolic
// link is followed only when it leads to a place inside the starting
// folder's tree, and no folder is walked twice, so link cycles end. The walk
// stays on the starting folder's file system, goes at most 8 levels below
// it and reads at most 10000 folder entries. A starting folder that does not
// exist gives an empty walk.
class IFileSearch : public virtual IBase {
public:
    // One step. out gets the entry's name and type; a file also the folder it
    // was found in, a folder an empty directory. False at the end of a folder.
    virtual bool Next(IFileName* out, int* isFolder) = 0;
    virtual bool Next(IFileName* out) = 0;

    // The walk through start's folder for the files of start's type; null
    // when it cannot be allocated (nothing is reported).
    static IFileSearch* New(IFileName* start);
};
