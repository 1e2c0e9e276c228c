#include "ModulePath.h"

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
        map && map->l_name && map->l_name[0] != '\0')
        return std::filesystem::absolute(map->l_name, failed).lexically_normal().string();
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
