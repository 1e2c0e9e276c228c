/*
 * Toggles between the top image of its bitmap and the one a view's height below it, the lower one
 * drawn while the value is non-zero.
 */
#include "COnOffButton.h"

#include "CFrame.h"

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int tag, CBitmap* background)
    : CControl(size, listener, tag, background)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    if (bitmap)
        context->drawBitmap(bitmap, size, {0, value != 0.0f ? size.height() : 0}, transparent);
    setDirty(false);
}

void COnOffButton::mouse(CDrawContext* context, CPoint& where)
{
    // Only a left press, on a view attached to a frame, toggles.
    if (!mouseEnabled || !frame || !(frame->pressedButtons() & kLButton))
        return;
    // Any non-zero value counts as on, so 0.5 becomes 0.
    value = value != 0.0f ? 0.0f : 1.0f;
    if (listener)
        listener->valueChanged(context, this);
}
