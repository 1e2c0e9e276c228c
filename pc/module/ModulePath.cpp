#include "src/module/ModulePath.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <system_error>

namespace {

std::string findModuleFile()
{
    Dl_info info {};
    link_map* map = nullptr;
    std::error_code failed;
    if (dladdr1(reinterpret_cast<void*>(&ModuleFilePath), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) &&
        map && map->l_name && map->l_name[0] != '\0') {
        // A library reached through a link (how plug-ins are often installed)
        // has its files beside its real file, not beside the link.
        const std::string real = std::filesystem::canonical(map->l_name, failed).string();
        return failed ? std::filesystem::absolute(map->l_name, failed).lexically_normal().string() : real;
    }
    // The program itself has no name in the loader's list.
    return std::filesystem::read_symlink("/proc/self/exe", failed).string();
}

}  // namespace

const std::string& ModuleFilePath()
{
    static const std::string path = findModuleFile();
    return path;
}

std::string ModuleFolder()
{
    return std::filesystem::path(ModuleFilePath()).parent_path().string();
}
