/*
 * Holds the dialogs' process-wide state; RunFileDialog uses one static ChooserProgram whenever no
 * backend is set.
 */
#include "FileDialog.h"

#include "ChooserProgram.h"

#include <atomic>

namespace {

FileDialogBackend* chosenBackend = nullptr;
std::atomic<unsigned long> messageOwner {0};

FileDialogLoop& Loop()
{
    // Built on first use, so it exists before any caller sets it.
    static FileDialogLoop loop;
    return loop;
}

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

void SetFileDialogLoop(FileDialogLoop loop)
{
    Loop() = std::move(loop);
}

const FileDialogLoop& CurrentFileDialogLoop()
{
    return Loop();
}

void SetMessageOwner(unsigned long window)
{
    // Atomic because any thread may read the owner.
    messageOwner.store(window);
}

unsigned long CurrentMessageOwner()
{
    return messageOwner.load();
}
