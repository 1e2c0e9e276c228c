#include <dlfcn.h>
#include <string>

// ALSA unloads a plug-in with the last of its devices, and with it the sound
// server's client library. What those keep for the life of the process would
// then reach the leak checker from code no longer mapped, without a name its
// suppressions could match: loaded here once more and never unloaded, each
// keeps its name.
namespace {

const bool kept = [] {
    for (const char* plugIn : {"pipewire", "pulse", "jack"})
        dlopen(("/usr/lib/x86_64-linux-gnu/alsa-lib/libasound_module_pcm_" + std::string(plugIn) + ".so").c_str(),
            RTLD_NOW | RTLD_NODELETE);
    return true;
}();

}  // namespace
