#pragma once

#include <string>

// The real file of the binary that holds this code, links resolved: the
// plug-in library when it runs inside a host, the program itself otherwise.
// Found on first use and kept, so a host that changes its working folder
// later does not move it.
const std::string& ModuleFilePath();

// The folder of that binary, without a trailing separator; files that ship
// with the plug-in ("Q9 Presets", "Q9 TonewheelSets") lie beside it.
std::string ModuleFolder();
