// A rotary knob: dragged vertically, or turned round with Alt held.
#pragma once

#include "Q9Vst/OxV/OxVMidiControl.h"
#include "platform/vstgui/CView.h"

class Q9Knob : public CAnimKnob, public OxVMidiControl {
public:
    Q9Knob(const CRect& size, CControlListener* listener, int tag, int frames, CBitmap* bitmap);
    void mouse(CDrawContext* context, CPoint& where) override;
};
