// The program popup (tag 64): "empty ..." until it is first opened; each
// opening lists the 120 program names, entry i standing for program i (a
// name "-" shows as a separator), with the current program checked.
#pragma once

#include "platform/vstgui/COptionMenu.h"

class Q9Edit;

class Q9OptionMenu : public COptionMenu {
public:
    Q9OptionMenu(const CRect& size, CControlListener* listener, int tag, Q9Edit& q9, int style);
    void takeFocus() override;

private:
    Q9Edit& q9;
};
