// An on/off switch: three images (off, pressed, on); a click shows the
// pressed image for 60 ms, then the new value reaches the listener.
#pragma once

#include "Q9Vst/OxV/OxVMidiControl.h"
#include "platform/vstgui/CView.h"

class Q9Button : public CControl, public OxVMidiControl {
public:
    static constexpr int kFlashMilliseconds = 60;

    Q9Button(const CRect& size, CControlListener* listener, int tag, CBitmap* bitmap);
    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    bool isPressed() const { return pressed; }

private:
    bool pressed = false;
};
