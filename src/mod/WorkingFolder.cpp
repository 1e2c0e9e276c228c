#include "WorkingFolder.h"

#include "src/base/EPtr.h"
#include "src/base/IFileName.h"

// Keeps the folder in one function-local static EPtr, made on first call.
IFileName* WorkingFolder()
{
    static EPtr<IFileName> folder;
    return folder.Get();
}
