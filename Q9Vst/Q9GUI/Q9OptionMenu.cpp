/*
 * Refills the program popup each time it opens, from the plug-in's indexed program names, and
 * checks the current program before the kit opens the menu.
 */
#include "Q9OptionMenu.h"

#include "Q9Vst/Q9Bootstrap/IOrganEditing.h"
#include "Q9Vst/Q9Bootstrap/Q9Program.h"
#include "platform/vst2/AudioEffectX.h"

Q9OptionMenu::Q9OptionMenu(const CRect& size, CControlListener* listener, int tag, AudioEffectX& plugin, int style)
    : COptionMenu(size, listener, tag, nullptr, style), plugin(plugin)
{
    addEntry("empty ...");
}

void Q9OptionMenu::takeFocus()
{
    constexpr int kNameCategory = 2;
    for (int i = 0; i < IOrganEditing::kProgramCount; ++i) {
        char name[Q9Program::kNameLength + 1] = "";
        // Each entry is replaced in place, so entry i stays program i; the first pass replaces the
        // placeholder entry.
        removeEntry(i);
        plugin.getProgramNameIndexed(kNameCategory, i, name);
        addEntry(name, i);
    }
    setCurrent(plugin.getProgram());
    COptionMenu::takeFocus();
}
