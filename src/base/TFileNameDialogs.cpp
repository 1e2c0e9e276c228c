/*
 * Runs the platform file dialog for a TFileName: OpenDialog and SaveDialog fill a request with the
 * title and the starting folder, Ask adds the owner, the initial file and the type's filters, and
 * Conclude stores the chosen path and passes its directory back to start.
 */
#include "TFileName.h"
#include "platform/dialogs/FileDialog.h"

#include <cstdint>

namespace {

std::vector<std::pair<std::string, std::string>> Filters(const TFileTypeTable& table, int type)
{
    std::vector<std::pair<std::string, std::string>> filters;
    // A type outside the table gives an empty filter list rather than failing.
    if (type >= 0 && type < static_cast<int>(table.types.size())) {
        for (const auto& [description, patterns] : table.types[type].filters) {
            filters.emplace_back(description, patterns);
        }
    }
    return filters;
}

// The name the dialog starts with: this name with its extension; an untyped
// name borrows the extension of start's type.
std::string InitialFile(TFileName& self, IFileName* start)
{
    TStr text;
    if (self.GetType() == 0 && start) {
        // The borrowed type serves only the GetName call and is reset to 0 at once, so this name
        // stays untyped until the dialog answers.
        self.SetType(start->GetType());
        self.GetName(text, 1);
        self.SetType(0);
    } else {
        self.GetName(text, 1);
    }
    return text.Text();
}

int Conclude(TFileName& self, IFileName* start, const FileDialogAnswer& answer)
{
    if (!answer.chosen) {
        return 0;
    }
    // A cancelled dialog answers 0 and leaves both this name and start unchanged.
    self.SetFullPath(answer.path.c_str());
    if (start) {
        start->SetDirectoryFrom(&self);
    }
    return 1;
}

// The owner is the window that asks: its X window, as hosts give it to an
// editor.
int Ask(TFileName& self, FileDialogRequest request, IFileName* start, int type, void* owner)
{
    request.owner = reinterpret_cast<std::uintptr_t>(owner);
    request.file = InitialFile(self, start);
    request.filters = Filters(self.Table(), type);
    return Conclude(self, start, RunFileDialog(request));
}

}  // namespace

int TFileName::OpenDialog(TStr title, IFileName* start, int type, void* owner)
{
    TStr folder;
    FileDialogRequest request;
    request.title = title.Text();
    request.folder = (start ? start->GetDirectory(folder) : GetDirectory(folder)).Text();
    return Ask(*this, request, start, type, owner);
}

int TFileName::SaveDialog(TStr title, IFileName* start, int type, void* owner)
{
    TStr folder;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = title.Text();
    // Saving starts in start's folder only while this name has no directory of its own; opening
    // prefers start's folder whenever start is given.
    request.folder = (start && directory_.IsEmpty() ? start->GetDirectory(folder) : GetDirectory(folder)).Text();
    request.defaultExtension = table_->Extension(type);
    return Ask(*this, request, start, type, owner);
}
