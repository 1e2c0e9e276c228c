// A drawbar or expression pedal: a film strip dragged vertically over a
// fixed number of pixels.
#pragma once

#include "Q9Vst/OxV/OxVMidiControl.h"
#include "platform/vstgui/CView.h"

class Q9Fader : public CAnimKnob, public OxVMidiControl {
public:
    Q9Fader(const CRect& size, CControlListener* listener, int tag, int frames, CBitmap* bitmap);
    void mouse(CDrawContext* context, CPoint& where) override;
    // Pixels for the whole range; negative: pulling down raises the value.
    void setDragRange(int pixels) { dragRange = pixels; }

private:
    int dragRange = 150;
};
