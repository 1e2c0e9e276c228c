#pragma once

#include <string>

// Loading shared libraries by path: the host's plug-in lies in the
// program's own folder and is opened there, never searched for.
namespace loader {

// The folder of the running program (links resolved), without a trailing
// separator; empty when it cannot be found.
std::string ProgramDir();

// Opens the library at path with every symbol bound at once and none of them
// offered to later libraries. Null on failure, with the loader's reason in
// error.
void* Open(const std::string& path, std::string& error);
// The exported symbol name; null when missing.
void* Symbol(void* module, const char* name);
// Frees the library; a null module is ignored.
void Close(void* module);

}  // namespace loader
