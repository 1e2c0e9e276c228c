/*
 * Holds a text capped at maxLength, draws it in the parameter box and edits it through the frame's
 * edit box: takeFocus opens the box with the current text, and looseFocus reads the box back,
 * closes it and notifies the listener.
 */
#include "CTextEdit.h"

#include "CEditLine.h"
#include "CFrame.h"

#include <algorithm>

CTextEdit::CTextEdit(
    const CRect& size, CControlListener* listener, int tag, const char* text, CBitmap* background, int style)
    : CParamDisplay(size, listener, tag, background, style)
{
    setText(text);
}

void CTextEdit::setText(const char* newText)
{
    // Null gives an empty text; the cut counts bytes, so a 300-byte text keeps its first 255.
    text = std::string(newText ? newText : "").substr(0, maxLength);
    setDirty();
}

void CTextEdit::setMaxLength(std::size_t length)
{
    // Capped at the edit line's own limit, then the current text is cut again to the new length.
    maxLength = std::min(length, CEditLine::kMaxLength);
    setText(text.c_str());
}

void CTextEdit::draw(CDrawContext* context)
{
    drawText(context, text.c_str());
}

void CTextEdit::mouse(CDrawContext* context, CPoint& where)
{
    if (mouseEnabled && frame)
        takeFocus();
}

void CTextEdit::takeFocus()
{
    if (frame)
        frame->openEditBox(this, text);
}

void CTextEdit::looseFocus()
{
    if (!frame)
        return;
    // The typed text is read while the box is still open, then the box is closed.
    setText(frame->editBoxText().c_str());
    frame->closeEditBox();
    if (listener)
        listener->valueChanged(frame->drawContext(), this);
}
