/*
 * Joins and trims slash-separated paths.
 */
#include "src/base/PathSyntax.h"

TStr WithoutTrailingSeparator(const TStr& directory)
{
    int length = directory.Length();
    // The root "/" keeps its slash, and only one trailing slash is removed.
    if (length > 1 && directory.Text()[length - 1] == '/') {
        return directory.Substring(0, length - 1);
    }
    return directory;
}

TStr JoinPath(const TStr& directory, const TStr& name)
{
    if (directory.IsEmpty() || name.IsEmpty()) {
        return directory + name;
    }
    // Avoids a double slash after the root.
    return directory == TStr("/") ? directory + name : directory + "/" + name;
}

int LastSeparator(const TStr& base)
{
    return base.FindChar('/', 0);
}
