/*
 * Draws one slice of a vertically stacked bitmap strip, picked from the control's value by
 * rounding to the nearest image.
 */
#include "CMovieBitmap.h"

#include <algorithm>

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, int tag, int images, CBitmap* background)
    : CControl(size, listener, tag, background), images(std::max(images, 1))
{
    mouseEnabled = false;
}

int CMovieBitmap::shownImage() const
{
    // Written as a negated comparison so that a NaN value also shows image 0.
    if (!(value > 0.0f))
        return 0;
    // Example: 5 images and value 0.6 give 0.6 x 4 + 0.5 = 2.9, so image 2.
    return static_cast<int>(std::min(value, 1.0f) * (images - 1) + 0.5f);
}

void CMovieBitmap::draw(CDrawContext* context)
{
    const int imageHeight = bitmap ? bitmap->getHeight() / images : 0;
    context->drawBitmap(bitmap, size, {0, shownImage() * imageHeight}, transparent);
    setDirty(false);
}
