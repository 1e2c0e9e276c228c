#include "WorkingFolder.h"

#include "EPtr.h"
#include "IFileName.h"

IFileName* WorkingFolder()
{
    static EPtr<IFileName> folder;
    return folder.Get();
}
