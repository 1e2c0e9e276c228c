/*
 * Holds two file-scope lists: BuildFileTypeRegistry replaces their contents,
 * RemoveFileTypeRegistry empties them, and the accessors return references to these same vectors,
 * so a reference kept across a removal sees empty lists.
 */
#include "FileTypeRegistry.h"

namespace {

std::vector<XQFileType> types;
std::vector<XQFileGroup> groups;

}  // namespace

const std::vector<XQFileType>& XQFileTypes()
{
    return types;
}

const std::vector<XQFileGroup>& XQFileGroups()
{
    return groups;
}

void BuildFileTypeRegistry()
{
    // Assignment replaces any earlier contents, so a second build leaves a single copy of each
    // entry.
    types = {
        {"Unknown", "All Files", {}},
        {"Directory", "Directories", {}},
        {"Volume", "Volumes", {}},
        {"WAV File", "WAV Files", {"wav"}},
        {"AIFF File", "AIFF Files", {"aif", "aiff"}},
        {"SD2 File", "SD2 Files", {"sd2"}},
        {"MIDI File", "MIDI Files", {"mid"}},
        {"Executable File", "Executable Files", {"exe", "com"}},
        {"Dynamic Link Library", "Dynamic Link Libraries", {"dll"}},
        {"GIF File", "GIF Files", {"gif"}},
        {"Bitmap File", "Bitmap Files", {"bmp"}},
        {"Picture File", "Picture Files", {"pct"}},
    };
    // Groups name their member types by the types' singular names; a group may list none.
    groups = {
        {"Audio File", {"WAV File", "AIFF File"}},
        {"Sample File", {}},
        {"Bitmap File", {}},
        {"Midi Sequence", {"MIDI File"}},
    };
}

void RemoveFileTypeRegistry()
{
    types.clear();
    groups.clear();
}
