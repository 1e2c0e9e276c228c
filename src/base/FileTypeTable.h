#pragma once

#include <utility>
#include <vector>

#include "TStr.h"

// One file type: the extension its names carry ("" for a type that only
// filters dialogs) and its dialog filters, pairs of a description and
// patterns separated by ';'.
struct TFileType {
    const char* extension;
    std::vector<std::pair<const char*, const char*>> filters;
};

// A deliverable's table of file types (index = type, 0 = none) and the rules
// that differ between the host and the plug-in.
struct TFileTypeTable {
    std::vector<TFileType> types;
    // The types whose extension a name is tested against, in this order.
    std::vector<int> parseOrder;
    // A type stored in a file-name record is taken when it lies in 1..this.
    int highestStoredType;
    // Finds the type of an untyped name from its file's first bytes (answers
    // 0 when it cannot tell); null when names are typed by extension only.
    int (*typeFromContents)(const TStr& fullPath);
    // Whether IFileName::Delete removes the file.
    bool deletesFiles;

    // The extension of type, "" for an unknown type.
    const char* Extension(int type) const;
    // Splits a file name into the name without its extension and the type
    // that extension names (compared without regard to case); an extension
    // not in the table stays part of the name and answers type 0.
    int Parse(const TStr& text, TStr& name) const;
};

// The host's table.
const TFileTypeTable& HostFileTypes();

// The table new file names use: the host's, unless the deliverable installs
// its own at start-up (the plug-in does, before it makes any file name).
const TFileTypeTable& DefaultFileTypes();
void SetDefaultFileTypes(const TFileTypeTable& table);
