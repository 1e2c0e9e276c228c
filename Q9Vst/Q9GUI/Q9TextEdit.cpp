/*
 * Styles the program-name field like the number fields, with small white centred text on the given
 * background, and limits typing to a program name's length.
 */
#include "Q9TextEdit.h"

#include "Q9Vst/Q9Bootstrap/Q9Program.h"

Q9TextEdit::Q9TextEdit(const CRect& size, CControlListener* listener, int tag, const char* text, CColor background)
    : CTextEdit(size, listener, tag, text)
{
    setBackColor(background);
    setFrameColor(background);
    setFont(kNormalFontSmall);
    setFontColor({255, 255, 255});
    setHoriAlign(kCenterText);
    setMaxLength(Q9Program::kNameLength);
}
