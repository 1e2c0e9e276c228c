/*
 * Thin wrappers over dlopen, dlsym and dlclose, plus the running program's folder read from the
 * /proc/self/exe link.
 */
#include "ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace loader {

std::string ProgramDir()
{
    std::error_code failed;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    // "/usr/bin/app" gives "/usr/bin"; any failure gives an empty string.
    return failed ? std::string() : program.parent_path().string();
}

void* Open(const std::string& path, std::string& error)
{
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        // dlerror can answer null; the path then stands as the reason.
        error = reason ? reason : path;
    }
    return module;
}

void* Symbol(void* module, const char* name)
{
    return module ? dlsym(module, name) : nullptr;
}

void Close(void* module)
{
    if (module)
        dlclose(module);
}

}  // namespace loader
