/*
 * A toggle drawn from three stacked images. A click flips the value and shows the pressed image
 * for kFlashMilliseconds while the frame's idle keeps running. The listener then gets the new
 * value, unless the frame closed in the meantime.
 */
#include "Q9Button.h"

#include "ControlGestures.h"
#include "platform/vstgui/CFrame.h"

Q9Button::Q9Button(const CRect& size, CControlListener* listener, int tag, CBitmap* bitmap)
    : CControl(size, listener, tag, bitmap)
{
}

void Q9Button::draw(CDrawContext* context)
{
    // Pressed takes priority over on: image 0 is off, 1 is pressed, 2 is on.
    const int image = pressed ? 1 : value != 0.0f ? 2 : 0;
    const int imageHeight = bitmap ? bitmap->getHeight() / 3 : 0;
    context->drawBitmap(bitmap, size, {0, image * imageHeight});
    setDirty(false);
}

void Q9Button::mouse(CDrawContext* context, CPoint& where)
{
    // When restoreClick takes the click, or the button has no frame, nothing toggles.
    if (restoreClick(*this, context) || !frame)
        return;
    const float newValue = static_cast<int>(value) != 0 ? 0.0f : 1.0f;
    // The flash measures on the kit's monotonic clock.
    const long long start = frame->ticks();
    pressed = true;
    value = newValue;
    setDirty();
    // Running the idle keeps repainting during the flash, and a closed frame ends the flash early.
    while (!frame->isClosed() && frame->ticks() - start <= kFlashMilliseconds)
        frame->doIdleStuff();
    pressed = false;
    setDirty();
    if (listener && !frame->isClosed())
        listener->valueChanged(context, this);
}
