// The program-name field (tag 62): the kit's text field in the fields'
// colours, taking as many characters as a name keeps; its listener renames
// the program when the box commits.
#pragma once

#include "platform/vstgui/CTextEdit.h"

class Q9TextEdit : public CTextEdit {
public:
    Q9TextEdit(const CRect& size, CControlListener* listener, int tag, const char* text, CColor background);
};
