// Loaded into a program before all else (LD_PRELOAD), it refuses to load the
// libraries that Q9_REFUSED_LIBRARIES names (parts of their names, separated
// by ':'), as on a machine that has not got them: the same machine then
// stands for one with GTK 2 alone, GTK 3 alone, or neither.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool Refused(const char* file)
{
    const char* refused = std::getenv("Q9_REFUSED_LIBRARIES");
    if (!file || !refused) {
        return false;
    }
    const std::string names = refused;
    for (std::size_t start = 0; start < names.size();) {
        std::size_t end = names.find(':', start);
        end = end == std::string::npos ? names.size() : end;
        const std::string name = names.substr(start, end - start);
        if (!name.empty() && std::strstr(file, name.c_str())) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* dlopen(const char* file, int mode)
{
    using Open = void* (*)(const char*, int);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    return Refused(file) ? nullptr : next(file, mode);
}
