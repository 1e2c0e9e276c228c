/*
 * Implements what every control shares (a reference on its background bitmap, dirty tracking by
 * the last drawn value, begin and end edit passed to the frame by tag) and the animated knob. The
 * knob draws one frame of its strip and, on a press, runs its own drag loop until the buttons are
 * released or the frame closes, notifying the listener on each new value.
 */
#include "CView.h"

#include "CFrame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace {

// Process-wide, and every editor sets it as it is made, on whichever thread.
std::atomic<int> knobMode {CAnimKnob::kCircularMode};

}  // namespace

CControl::CControl(const CRect& size, CControlListener* listener, int tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag), bitmap(background)
{
    // The control holds a reference on its background for its lifetime, released in the
    // destructor.
    if (bitmap)
        bitmap->remember();
}

CControl::~CControl()
{
    if (bitmap)
        bitmap->forget();
}

void CControl::setDirty(bool state)
{
    // Clearing dirty records the value just drawn, so isDirty turns true again only when the value
    // moves away from it.
    dirty = state;
    if (!state)
        drawnValue = value;
}

void CControl::bounceValue()
{
    value = std::clamp(value, vmin, vmax);
}

void CControl::beginEdit()
{
    if (frame)
        frame->beginEdit(tag);
}

void CControl::endEdit()
{
    if (frame)
        frame->endEdit(tag);
}

void CAnimKnob::setKnobMode(int mode)
{
    // Stored in the process-wide atomic, so every knob reads the last setting made by any editor.
    knobMode = mode;
}

int CAnimKnob::getKnobMode()
{
    return knobMode;
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int tag, int frames, int heightOfOneImage,
    CBitmap* background, CPoint offset)
    : CControl(size, listener, tag, background), frames(std::max(frames, 1)), imageHeight(heightOfOneImage),
      offset(offset)
{
}

CAnimKnob::~CAnimKnob()
{
    // Drops the handle reference through the same path that replaces it.
    setHandleBitmap(nullptr);
}

void CAnimKnob::setHandleBitmap(CBitmap* handle)
{
    // Remembers the new handle before forgetting the old, so setting the same bitmap again never
    // lets its count reach zero in between.
    if (handle)
        handle->remember();
    if (handleBitmap)
        handleBitmap->forget();
    handleBitmap = handle;
    setDirty();
}

void CAnimKnob::draw(CDrawContext* context)
{
    const float shown = std::clamp(value, 0.0f, 1.0f);
    // Example: 11 frames and value 0.55 give floor(5.5) = 5; min keeps value 1 on the last frame.
    const int image = std::min(frames - 1, static_cast<int>(std::floor(shown * (frames - 1))));
    context->drawBitmap(
        handleBitmap ? handleBitmap : bitmap, size, {offset.x, offset.y + image * imageHeight}, transparent);
    setDirty(false);
}

void CAnimKnob::mouse(CDrawContext* context, CPoint& where)
{
    // 0 lies 45 degrees left of straight down, 1 as far to the right of it.
    const double cx = size.left + size.width() / 2.0;
    const double cy = size.top + size.height() / 2.0;
    constexpr double kSpan = 1.5 * std::numbers::pi;
    // A value shown back by the listener meanwhile is no new change.
    float notified = value;
    beginEdit();
    // The loop samples the mouse itself rather than waiting for events, ending when neither left
    // nor right button is held or the frame closes.
    while (frame && !frame->isClosed()) {
        const int buttons = context->getMouseButtons();
        if (!(buttons & (kLButton | kRButton)))
            break;
        CPoint at;
        context->getMouseLocation(at);
        const double dx = at.x - cx;
        const double dy = at.y - cy;
        // Within two pixels of the centre the angle is unstable, so the value is left as it was.
        if (dx * dx + dy * dy >= 4) {
            // Angle measured clockwise from straight down.
            double angle = std::atan2(-dx, dy);
            if (angle < 0)
                angle += 2 * std::numbers::pi;
            // The 90-degree gap is centred on straight down, so straight left gives (90 - 45) /
            // 270, about 0.17, straight up gives 0.5, and angles inside the gap clamp to 0 or 1.
            const double fromStart = angle - (2 * std::numbers::pi - kSpan) / 2;
            value = static_cast<float>(std::clamp(fromStart / kSpan, 0.0, 1.0));
            if (value != notified && listener) {
                notified = value;
                listener->valueChanged(context, this);
            }
        }
        // Gives the frame its idle turn between samples, at which dirty views such as this knob
        // are drawn.
        frame->doIdleStuff();
    }
    endEdit();
}
