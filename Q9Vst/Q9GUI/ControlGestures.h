// The mouse gestures the organ's controls share.
#pragma once

#include "platform/vstgui/CView.h"

#include <functional>

// The buttons and modifiers of the press that reached the control, as the
// frame kept them: a quick click is over before the control looks, so the
// buttons held now may be none.
int pressedButtons(const CControl& control);

// Control + left click and nothing else: the control takes the value of the
// current program (through its editor). True when the click was that.
bool restoreClick(CControl& control, CDrawContext* context);

// Vertical dragging: divisor pixels (four times as many with the right
// button or Shift held at the press) move the value over its whole range; a
// negative divisor makes downward movement raise it. One begin and end
// edit around the drag; the listener hears each value the pointer makes,
// once.
void linearDrag(CControl& control, CDrawContext* context, const CPoint& where, int divisor);

// The loop of a vertical drag: the value becomes start value + (start y -
// current y) x step within the control's range, and changed runs at every
// pass, until neither the left nor the right button is held. North-south
// cursor while it runs.
void dragValue(
    CControl& control, CDrawContext* context, const CPoint& where, float step, const std::function<void()>& changed);
