/*
 * Routes a knob click: a restored click ends there, a 150-pixel linear drag runs when the knob's
 * mode and Alt disagree, and otherwise the kit's own knob handling runs and the cursor is reset.
 */
#include "Q9Knob.h"

#include "ControlGestures.h"
#include "platform/vstgui/CFrame.h"

namespace {

constexpr int kKnobPixels = 150;

}  // namespace

Q9Knob::Q9Knob(const CRect& size, CControlListener* listener, int tag, int frames, CBitmap* bitmap)
    : CAnimKnob(size, listener, tag, frames, bitmap ? bitmap->getHeight() / frames : 0, bitmap)
{
}

void Q9Knob::mouse(CDrawContext* context, CPoint& where)
{
    if (restoreClick(*this, context))
        return;
    const bool alt = (pressedButtons(*this) & kAlt) != 0;
    const bool linearMode = getKnobMode() == kLinearMode;
    // Alt flips the mode: a knob in linear mode drags linearly without Alt, and a knob in any
    // other mode drags linearly only with Alt held.
    if (linearMode != alt) {
        linearDrag(*this, context, where, kKnobPixels);
        return;
    }
    CAnimKnob::mouse(context, where);
    if (frame)
        frame->setCursor(kCursorDefault);
}
