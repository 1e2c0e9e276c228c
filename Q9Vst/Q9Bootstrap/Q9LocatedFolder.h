#pragma once

#include "src/base/IFileName.h"
#include "src/base/TStr.h"

// The folder of a file the user picked in a locate dialog, as it is stored
// for the next start: never the file's own path, never "/" (a walk from
// there would go through the whole file system), and only a folder that
// exists. Empty when the pick gives no such folder.
TStr locatedFolder(IFileName* chosen);
