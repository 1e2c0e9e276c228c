#include "Q9OptionMenu.h"

#include "Q9Edit.h"
#include "Q9Program.h"

Q9OptionMenu::Q9OptionMenu(const CRect& size, CControlListener* listener, int tag, Q9Edit& q9, int style)
    : COptionMenu(size, listener, tag, nullptr, style), q9(q9)
{
    addEntry("empty ...");
}

void Q9OptionMenu::takeFocus()
{
    constexpr int kNameCategory = 2;
    for (int i = 0; i < Q9::kProgramCount; ++i) {
        char name[Q9Program::kNameLength + 1] = "";
        removeEntry(i);
        q9.getProgramNameIndexed(kNameCategory, i, name);
        addEntry(name, i);
    }
    setCurrent(q9.getProgram());
    COptionMenu::takeFocus();
}
