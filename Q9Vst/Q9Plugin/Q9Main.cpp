// The plug-in library's entry. Hosts look for VSTPluginMain; older ones, and
// the standalone host, for main. Nothing else leaves the library.
#include "Q9Vst/Q9GUI/Q9Edit.h"
#include "platform/dialogs/ChooserProgram.h"
#include "platform/msgbox/MessageSink.h"
#include "platform/vst2/DenormalGuard.h"
#include "platform/vst2/VstOpcodes.h"
#include "src/base/Registry.h"

#include <memory>
#include <new>

namespace {

AEffect* startQ9(audioMasterCallback audioMaster)
{
    // Start-up runs flushed like every audio entry; the host's thread gets
    // its own mode back.
    DenormalGuard guard;
    q9StartupFailed = false;
    OpenAppRegistryKey("Q9");
    // With a display the user sees message boxes, drawn by the dialog
    // program so that no toolkit enters the host's process.
    msgbox::SetDialog(ChooserProgram::ShowMessage);
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    std::unique_ptr<Q9Edit> plugin(new (std::nothrow) Q9Edit(audioMaster));
    if (!plugin || q9StartupFailed)
        return nullptr;
    return plugin.release()->getAeffect();
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster);
// C++ insists that a function called main returns int; the entry's symbol is
// main all the same.
__attribute__((visibility("default"))) AEffect* q9Entry(audioMasterCallback audioMaster) __asm__("main");

AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    return startQ9(audioMaster);
}

AEffect* q9Entry(audioMasterCallback audioMaster)
{
    return startQ9(audioMaster);
}
}
