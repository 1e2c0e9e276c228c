// The program popup (tag 64): "empty ..." until it is first opened; each
// opening lists the 120 program names, entry i standing for program i (a
// name "-" shows as a separator), with the current program checked.
#pragma once

#include "platform/vstgui/COptionMenu.h"

class AudioEffectX;

class Q9OptionMenu : public COptionMenu {
public:
    Q9OptionMenu(const CRect& size, CControlListener* listener, int tag, AudioEffectX& plugin, int style);
    void takeFocus() override;

private:
    AudioEffectX& plugin;
};
