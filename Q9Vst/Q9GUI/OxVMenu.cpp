/*
 * An option menu drawn as one of two stacked images. mouse raises a flag so the lower image shows,
 * has the frame repaint, runs takeFocus, then clears the flag.
 */
#include "OxVMenu.h"

#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"

OxVMenu::OxVMenu(const CRect& size, CControlListener* listener, int tag, CBitmap* images, int style)
    : COptionMenu(size, listener, tag, nullptr, style | kNoTextStyle), images(images)
{
}

void OxVMenu::setImages(CBitmap* newImages)
{
    images = newImages;
    setDirty();
}

void OxVMenu::draw(CDrawContext* context)
{
    // The bitmap holds two images of equal height; a null bitmap gives 0.
    const int imageHeight = images ? images->getHeight() / 2 : 0;
    context->drawBitmap(images, size, {0, popupOpen ? imageHeight : 0}, getTransparency());
    setDirty(false);
}

void OxVMenu::mouse(CDrawContext* context, CPoint& where)
{
    if (!getMouseEnabled())
        return;
    popupOpen = true;
    setDirty();
    // Repaints now, so the open image is drawn before takeFocus runs.
    if (frame)
        frame->doIdleStuff();
    takeFocus();
    popupOpen = false;
    setDirty();
}
