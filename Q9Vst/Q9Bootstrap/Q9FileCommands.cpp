#include "Q9.h"

#include "Q9Program.h"
#include "Q9ProgramFiles.h"
#include "src/base/IFile.h"
#include "src/base/MessageBox.h"

// One command of the editor's file menu: a dialog of a file type, then the
// records written or the file read, and the message when that fails.
struct Q9::FileCommand {
    bool save;
    int fileType;
    int first;
    int count;
    TMessage& failure;
};

// A cancelled dialog changes nothing and counts as done.
bool Q9::runFileCommand(const FileCommand& command)
{
    EPtr<IFileName> name;
    EPtr<IFile> file(IFile::FromBase(IFile::New()));
    if (!name.Get() || !file.Get())
        return false;
    IFileName* start = presetFolder.Get();
    const int chosen = command.save ? name->SaveDialog("Save", start, command.fileType, editorParent)
                                    : name->OpenDialog("Open", start, command.fileType, editorParent);
    if (!chosen)
        return true;
    const bool done = command.save ? writePrograms(*file.Get(), name.Get(), command.first, command.count, false)
                                   : loadProgramStream(*file.Get(), name.Get(), false);
    if (!done)
        ShowMessage(command.failure, 0);
    return done;
}

// The count in the file, not its type, decides whether one program or a
// whole bank is read.
bool Q9::importSingle()
{
    return runFileCommand({false, kProgramFileType, 0, 0, LoadProgramMessage});
}

bool Q9::importAll()
{
    return runFileCommand({false, kBankFileType, 0, 0, LoadAllMessage});
}

bool Q9::exportSingle()
{
    return runFileCommand({true, kProgramFileType, Q9Program::kEditBuffer, 1, SaveProgramMessage});
}

bool Q9::exportAll()
{
    return runFileCommand({true, kBankFileType, 0, Q9Program::kRecordCount, SaveAllMessage});
}
