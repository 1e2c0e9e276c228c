/*
 * Draws the box behind a parameter text and the text itself, for subclasses to call from their
 * draw.
 */
#include "CParamDisplay.h"

CParamDisplay::CParamDisplay(const CRect& size, CControlListener* listener, int tag, CBitmap* background, int style)
    : CControl(size, listener, tag, background), style(style)
{
}

void CParamDisplay::drawText(CDrawContext* context, const char* text)
{
    // A bitmap replaces the fill and frame; a transparent control without one draws neither,
    // leaving only the text.
    if (bitmap) {
        context->drawBitmap(bitmap, size, {}, transparent);
    } else if (!transparent) {
        context->fillRect(size, backColour);
        context->frameRect(size, frameColour);
    }
    if (!(style & kNoTextStyle) && text)
        context->drawString(text, size, font, fontColour, alignment == kCenterText);
    setDirty(false);
}
