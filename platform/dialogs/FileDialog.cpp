#include "FileDialog.h"

#include "ChooserProgram.h"

namespace {

FileDialogBackend* chosenBackend = nullptr;

}  // namespace

FileDialogAnswer RunFileDialog(const FileDialogRequest& request)
{
    if (chosenBackend) {
        return chosenBackend->Run(request);
    }
    static ChooserProgram program;
    return program.Run(request);
}

void SetFileDialogBackend(FileDialogBackend* backend)
{
    chosenBackend = backend;
}
