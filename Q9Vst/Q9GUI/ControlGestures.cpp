#include "ControlGestures.h"

#include "Q9Editor.h"
#include "platform/vstgui/CFrame.h"

#include <algorithm>

int pressedButtons(const CControl& control)
{
    const CFrame* frame = control.getFrame();
    return frame ? frame->pressedButtons() : 0;
}

bool restoreClick(CControl& control, CDrawContext* context)
{
    if (pressedButtons(control) != (kLButton | kControl))
        return false;
    if (auto* editor = dynamic_cast<Q9Editor*>(control.getListener()))
        editor->restoreFromProgram(&control, context);
    return true;
}

void linearDrag(CControl& control, CDrawContext* context, const CPoint& where, int divisor)
{
    if (!control.getFrame())
        return;
    if (pressedButtons(control) & (kRButton | kShift))
        divisor *= 4;
    // The plug-in may show a quantised value back while the drag runs;
    // only a value the pointer made anew is a change to tell.
    float notified = control.getValue();
    control.beginEdit();
    dragValue(control, context, where, (control.getMax() - control.getMin()) / divisor, [&] {
        if (control.getValue() == notified)
            return;
        notified = control.getValue();
        if (CControlListener* listener = control.getListener())
            listener->valueChanged(context, &control);
    });
    control.endEdit();
}

void dragValue(
    CControl& control, CDrawContext* context, const CPoint& where, float step, const std::function<void()>& changed)
{
    CFrame* frame = control.getFrame();
    if (!frame)
        return;
    const float start = control.getValue();
    const int startY = where.y;
    CPoint at = where;
    // The value follows the pointer to where the button was let go; the
    // buttons are read just before each idle, so that none comes after.
    while (!frame->isClosed()) {
        frame->setCursor(kCursorVSize);
        control.setValue(std::clamp(start + (startY - at.y) * step, control.getMin(), control.getMax()));
        changed();
        if (!(context->getMouseButtons() & (kLButton | kRButton)))
            break;
        frame->doIdleStuff();
        context->getMouseLocation(at);
    }
    frame->setCursor(kCursorDefault);
}
