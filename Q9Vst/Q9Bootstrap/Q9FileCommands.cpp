#include "Q9.h"

#include "IFile.h"
#include "MessageBox.h"
#include "Q9Program.h"
#include "Q9ProgramFiles.h"

namespace {

// One command of the editor's file menu: a dialog of a file type, then the
// records written or the file read, and the message when that fails.
struct FileCommand {
    bool save;
    int fileType;
    int first;
    int count;
    TMessage& failure;
};

// A cancelled dialog changes nothing and counts as done.
bool run(Q9& q9, const FileCommand& command)
{
    EPtr<IFileName> name;
    EPtr<IFile> file(IFile::FromBase(IFile::New()));
    if (!name.Get() || !file.Get())
        return false;
    IFileName* start = q9.presetFolder.Get();
    const int chosen = command.save ? name->SaveDialog("Save", start, command.fileType, q9.editorWindow)
                                    : name->OpenDialog("Open", start, command.fileType, q9.editorWindow);
    if (!chosen)
        return true;
    const bool done = command.save ? q9.writePrograms(*file.Get(), name.Get(), command.first, command.count, false)
                                   : q9.loadProgramStream(*file.Get(), name.Get(), false);
    if (!done)
        ShowMessage(command.failure, 0);
    return done;
}

}  // namespace

// The count in the file, not its type, decides whether one program or a
// whole bank is read.
bool Q9::importSingle()
{
    return run(*this, {false, kProgramFileType, 0, 0, LoadProgramMessage});
}

bool Q9::importAll()
{
    return run(*this, {false, kBankFileType, 0, 0, LoadAllMessage});
}

bool Q9::exportSingle()
{
    return run(*this, {true, kProgramFileType, Q9Program::kEditBuffer, 1, SaveProgramMessage});
}

bool Q9::exportAll()
{
    return run(*this, {true, kBankFileType, 0, Q9Program::kRecordCount, SaveAllMessage});
}
