#include "Q9LocatedFolder.h"

#include <sys/stat.h>

#include "src/base/PathSyntax.h"

TStr locatedFolder(IFileName* chosen)
{
    TStr path;
    chosen->GetFullPath(path);
    // A name with an extension the table does not know is kept whole as the
    // directory: the folder is what comes before its last separator.
    const int separator = LastSeparator(path);
    if (separator <= 0)
        return TStr();
    const TStr folder = path.Substring(0, separator);
    struct stat info;
    return stat(folder.Text(), &info) == 0 && S_ISDIR(info.st_mode) ? folder : TStr();
}
