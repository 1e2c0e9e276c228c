#include "ControlGestures.h"

#include "CFrame.h"
#include "Q9Editor.h"

#include <algorithm>

bool restoreClick(CControl& control, CDrawContext* context)
{
    if (context->getMouseButtons() != (kLButton | kControl))
        return false;
    if (auto* editor = dynamic_cast<Q9Editor*>(control.getListener()))
        editor->restoreFromProgram(&control, context);
    return true;
}

void linearDrag(CControl& control, CDrawContext* context, const CPoint& where, int divisor)
{
    CFrame* frame = control.getFrame();
    if (!frame)
        return;
    if (context->getMouseButtons() & (kRButton | kShift))
        divisor *= 4;
    const float step = (control.getMax() - control.getMin()) / divisor;
    const float start = control.getValue();
    const int startY = where.y;
    CPoint at = where;
    control.beginEdit();
    while (!frame->isClosed()) {
        frame->setCursor(kCursorVSize);
        const int buttons = context->getMouseButtons();
        control.setValue(std::clamp(start + (startY - at.y) * step, control.getMin(), control.getMax()));
        control.notifyIfChanged(context);
        context->getMouseLocation(at);
        frame->doIdleStuff();
        if (!(buttons & (kLButton | kRButton)))
            break;
    }
    frame->setCursor(kCursorDefault);
    control.endEdit();
}
