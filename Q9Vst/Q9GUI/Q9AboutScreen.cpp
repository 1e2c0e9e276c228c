/*
 * Draws the about picture, with the version string at a fixed offset on it, only while the value
 * is non-zero. A click sets the value to 0 and, when the screen is the frame's modal view, clears
 * the modal view, removes the screen from the frame and redraws. Then the listener is told.
 */
#include "Q9AboutScreen.h"

#include "platform/vstgui/CFrame.h"

#include <cstdio>

namespace {

constexpr int kVersion[] = {1, 1, 1};

}  // namespace

Q9AboutScreen::Q9AboutScreen(const CRect& size, CControlListener* listener, int tag, CBitmap* picture)
    : CControl(size, listener, tag, picture)
{
}

CRect Q9AboutScreen::pictureRect() const
{
    // Centres the picture on the whole frame when there is one, otherwise on the control's own
    // rect.
    const CRect whole = frame ? frame->getViewSize() : size;
    const int a = static_cast<int>(whole.width() * 0.5);
    const int b = static_cast<int>(whole.height() * 0.5 - 20);
    const int width = bitmap ? bitmap->getWidth() : 0;
    const int height = bitmap ? bitmap->getHeight() : 0;
    // dx and dy inset the control's rect on both sides. With a rect of 0..786, a frame 786 wide
    // and a picture 600 wide, a = 393 and dx = 393 + 1 - 300 = 94.
    const int dx = static_cast<int>(a + 1 - width * 0.5);
    const int dy = static_cast<int>(b + 1 - height * 0.5);
    return {size.left + dx, size.top + dy, size.right - dx, size.bottom - dy};
}

CRect Q9AboutScreen::versionRect(const CRect& picture)
{
    return {picture.left + 410, picture.top + 67, picture.left + 510, picture.top + 99};
}

void Q9AboutScreen::draw(CDrawContext* context)
{
    if (value != 0.0f && bitmap) {
        const CRect picture = pictureRect();
        context->drawBitmap(bitmap, picture);
        char version[32];
        std::snprintf(version, sizeof version, "%d.%d.%d", kVersion[0], kVersion[1], kVersion[2]);
        context->drawString(version, versionRect(picture), kNormalFont, {0, 0, 0}, false);
    }
    setDirty(false);
}

void Q9AboutScreen::mouse(CDrawContext* context, CPoint& where)
{
    // A hidden screen ignores clicks, so the listener only hears the change from non-zero to 0.
    if (!mouseEnabled || value == 0.0f)
        return;
    value = 0.0f;
    // Passes false so the frame does not release the screen, which the editor holds in a
    // unique_ptr.
    if (frame && frame->getModalView() == this) {
        frame->setModalView(nullptr);
        frame->removeView(this, false);
        frame->redraw();
    }
    if (listener)
        listener->valueChanged(context, this);
}
