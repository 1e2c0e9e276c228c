/*
 * Drives a film-strip control by mouse: a click first offers to restore the program's stored
 * value, and otherwise a vertical drag covers the full range in dragRange pixels.
 */
#include "Q9Fader.h"

#include "ControlGestures.h"

// Frame height is the bitmap height divided by frames, or 0 without a bitmap.
Q9Fader::Q9Fader(const CRect& size, CControlListener* listener, int tag, int frames, CBitmap* bitmap)
    : CAnimKnob(size, listener, tag, frames, bitmap ? bitmap->getHeight() / frames : 0, bitmap)
{
}

void Q9Fader::mouse(CDrawContext* context, CPoint& where)
{
    if (!restoreClick(*this, context))
        linearDrag(*this, context, where, dragRange);
}
