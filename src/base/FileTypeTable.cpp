/*
 * Looks up and parses file-name extensions by type, and holds the table that new names use: the
 * host's until a deliverable installs its own.
 */
#include "FileTypeTable.h"

#include <atomic>

namespace {

// Instances built on two threads at once both install the plug-in's table.
std::atomic<const TFileTypeTable*> defaultTable {nullptr};

}  // namespace

const char* TFileTypeTable::Extension(int type) const
{
    // An out-of-range index answers "", so a stored bad type never reads past the vector.
    return type >= 0 && type < static_cast<int>(types.size()) ? types[type].extension : "";
}

int TFileTypeTable::Parse(const TStr& text, TStr& name) const
{
    name = text;
    // The extension is everything after the first dot: "Song.Q9S" gives type 1 and "Song" with the
    // host table, while "a.b.wav" tests "b.wav" and matches nothing.
    int dot = text.FindChar('.', 0);
    if (dot < 0) {
        return 0;
    }
    TStr extension = text.Substring(dot + 1, TStr::kRest);
    extension.ToLower();
    for (int type : parseOrder) {
        if (extension == TStr(Extension(type))) {
            name = text.Substring(0, dot);
            return type;
        }
    }
    return 0;
}

const TFileTypeTable& DefaultFileTypes()
{
    const TFileTypeTable* table = defaultTable;
    return table ? *table : HostFileTypes();
}

void SetDefaultFileTypes(const TFileTypeTable& table)
{
    // Only the address is kept, so table must outlive every later use of DefaultFileTypes.
    defaultTable = &table;
}
